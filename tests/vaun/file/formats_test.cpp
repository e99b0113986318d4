// Packed data and archives, as images in memory.
#include "file_fixture.h"
#include "vaun/file/archives/big_archive.h"

namespace {

using testing::ElementsAre;
using namespace std::string_view_literals;

using PackTest = RuntimeTest;
using BigTest = RuntimeTest;

// Into a buffer of exactly the stated size, so that the sanitizer sees any stray write.
Bytes Unpack(const Bytes& packed) {
  Bytes unpacked(FILE_unpackedsize(packed));
  unpacked.resize(FILE_unpack(packed, unpacked));
  return unpacked;
}

Bytes WithBits(Bytes bytes, std::string_view bits) {
  int count = 0;
  for (char bit : bits) {
    if (bit == ' ') continue;
    if (count % 8 == 0) bytes.push_back(0);
    bytes.back() |= (bit == '1') << (7 - count++ % 8);
  }
  return bytes;
}

// The escape is 2. Two codes of one bit: 0 is the byte 1, and 1 the escape.
constexpr std::string_view kThreeOnes = "00000010 110 101 100  0 0 0  1 100 1";

// The escape is 0. One code each of lengths 1 to 9 for the bytes 0 to 8, and a second of length 9
// for the byte 20. Then 1, 20, a run of 4, the escaped byte 0, 8, the end.
constexpr std::string_view kLongCodes =
    "00000000 101 101 101 101 101 101 101 101 110  100 100 100 100 100 100 100 100 100 01111 "
    "10  111111111  0 01000  0 100 0 00000000  111111110  0 100 1";

struct Sample {
  const char* what;
  Bytes packed;
  Bytes unpacked;
};

const Sample kSamples[] = {
    {"short copy", {0x10, 0xFB, 0, 0, 13, 0x1D, 0, 'a', 0xFE, 'b', 'c'}, ToBytes("aaaaaaaaaaabc")},
    {"literals, medium and long copies",
     {0x10, 0x32, 0, 0, 16, 0xE0, 'a', 'b', 'c', 'd', 0x81, 0x40, 2, 'e', 0xC0, 0, 9, 1, 0xFC},
     ToBytes("abcdecdecdabcdec")},
    {"second size", {0x11, 0xFB, 9, 9, 9, 0, 0, 1, 0xFD, 'x'}, {'x'}},
    {"Huffman", WithBits({0x30, 0xFB, 0, 0, 3}, kThreeOnes), {1, 1, 1}},
    {"summed", WithBits({0x32, 0xFB, 0, 0, 3}, kThreeOnes), {1, 2, 3}},
    {"summed twice", WithBits({0x35, 0xFB, 9, 9, 9, 0, 0, 3}, kThreeOnes), {1, 3, 6}},
    {"other marker", WithBits({0x34, 0x32, 0, 0, 3}, kThreeOnes), {1, 1, 1}},
    {"long codes", WithBits({0x30, 0xFB, 0, 0, 8}, kLongCodes), {1, 20, 20, 20, 20, 20, 0, 8}},
    {"byte pairs",
     {0x46, 0xFB, 0, 0, 6, '!', 2, 'P', 'a', 'b', 'Q', 'P', 'P', 'Q', '!', 'P', 'c', '!', 0},
     ToBytes("ababPc")},
    {"runs and nibbles",
     {0x4A, 0xFB, 0, 0, 9, 0x81, 0x42, 7, 0x02, 1, 2, 0x81, 0xC3, 0x5A, 0x12},
     {0, 7, 7, 1, 2, 7, 0x5A, 0x51, 0x52}},
    // Two blocks side by side: white before black in thirds, then black before white in halves.
    {"colour blocks",
     {0x18, 0xFB, 0, 0, 16, 0, 0,    8,    0xFF, 0xFF, 0, 0,
      0xE4, 0,    0, 0, 0,  0, 0xFF, 0xFF, 0xE4, 0,    0, 0},
     {0xFF, 0xFF, 0, 0, 0x34, 0xA5, 0xAA, 0x52, 0, 0, 0xFF, 0xFF, 0xEF, 0x7B, 0, 0}},
};

// A shape that ends its file can only offer its stream with room to spare.
TEST_F(PackTest, NoMethodLooksPastTheEndOfItsStream) {
  for (const Sample& sample : kSamples) {
    const auto exact = std::make_unique<uint8_t[]>(sample.packed.size());
    std::ranges::copy(sample.packed, exact.get());
    std::vector<uint8_t> unpacked(sample.unpacked.size());
    FILE_unpack({exact.get(), kPackLargestSource}, unpacked);
    EXPECT_EQ(unpacked, sample.unpacked) << sample.what;
  }
}

TEST_F(PackTest, EveryMethodUnpacks) {
  for (const Sample& sample : kSamples) {
    EXPECT_EQ(Unpack(sample.packed), sample.unpacked) << sample.what;
  }
}

TEST_F(PackTest, CutDataAndSmallBuffersAreRefused) {
  for (const auto& [what, packed, unpacked] : kSamples) {
    for (size_t size = 0; size < packed.size(); ++size) {
      EXPECT_EQ(Unpack({packed.begin(), packed.begin() + size}), Bytes()) << what << " " << size;
    }
    Bytes small(unpacked.size() - 1);
    EXPECT_EQ(FILE_unpack(packed, small), 0) << what;
  }
}

TEST_F(PackTest, MalformedDataIsRefused) {
  const Sample malformed[] = {
      {"unknown type", {0x20, 0xFB, 0, 0, 1, 0xFD, 'x'}},
      {"unknown marker", {0x10, 0x10, 0, 0, 1, 0xFD, 'x'}},
      {"distance before the start", {0x10, 0xFB, 0, 0, 4, 0x01, 1, 'a', 0xFC}},
      {"more than stated", {0x10, 0xFB, 0, 0, 3, 0x01, 0, 'a', 0xFC}},
      {"less than stated", {0x10, 0xFB, 0, 0, 5, 0x01, 0, 'a', 0xFC}},
      {"pair inside itself", {0x46, 0xFB, 0, 0, 2, '!', 1, 'P', 'P', 'a', 'P', '!', 0}},
      {"run of nothing", WithBits({0x30, 0xFB, 0, 0, 1}, "00000010 110 101 100  1 101  1 100 1")},
      {"too many codes", WithBits({0x30, 0xFB, 0, 0, 1}, "00000010 111 101 100 100 0 1 100 1")},
      {"no width", {0x18, 0xFB, 0, 0, 2, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const Sample& sample : malformed) EXPECT_EQ(Unpack(sample.packed), Bytes()) << sample.what;
}

TEST_F(PackTest, CorruptDataTouchesNothingOutside) {
  for (const auto& [what, packed, unpacked] : kSamples) {
    for (size_t bit = 0; bit < packed.size() * 8; ++bit) {
      Bytes corrupt = packed;
      corrupt[bit / 8] ^= 1 << bit % 8;
      Bytes output(unpacked.size());
      EXPECT_THAT(FILE_unpack(corrupt, output), testing::AnyOf(0, FILE_unpackedsize(corrupt)));
    }
  }
}

TEST_F(PackTest, PacksToKnownBytes) {
  EXPECT_EQ(Pack({}), (Bytes{0x10, 0xFB, 0, 0, 0, 0xFC}));
  EXPECT_EQ(Pack(Bytes(200, 7)), (Bytes{0x10, 0xFB, 0, 0, 200, 0xC1, 0, 0, 0xC2, 7, 0xFC}));
  EXPECT_EQ(Pack(ToBytes("abcdeabcd")),
            (Bytes{0x10, 0xFB, 0, 0, 9, 0xE0, 'a', 'b', 'c', 'd', 0x05, 4, 'e', 0xFC}));
}

TEST_F(PackTest, WhatIsPackedUnpacks) {
  Bytes repeating;
  for (int copy = 0; copy < 10; ++copy) std::ranges::copy(Noise(20'000), back_inserter(repeating));
  EXPECT_LT(Pack(repeating).size(), 22'000u);

  for (const Bytes& source : {Noise(1), Noise(115), Noise(70'001), Noise(70'002, 6), repeating}) {
    Bytes packed = Pack(source);
    EXPECT_EQ(Unpack(packed), source);
    EXPECT_EQ(PACK_compress(source, {}), std::ssize(packed));
    packed.resize(packed.size() - 1);
    packed.shrink_to_fit();
    EXPECT_EQ(PACK_compress(source, packed), 0);
  }
}

const Bytes kShortArchive = ToBytes(
    "\xC0\xFB\0\x1F\0\3"
    "\0\0\x23\0\0\2X\\A\0"
    "\0\0\x25\0\0\1B\0"
    "\0\0\x26\0\0\1b\0"
    "pad"
    "aa12"sv);

TEST_F(BigTest, NewEntriesGoFirstInTheDataArea) {
  BigFile* archive = BIG_add(nullptr, "a", ToBytes("123"));
  const MemPtr<void> in_the_way(MEM_alloc("neighbour", 16, 0));
  archive = BIG_add(archive, "b", ToBytes("45678"));
  EXPECT_EQ(ToBytes(BIG_image(archive)), ToBytes("BIGF\0\0\0\x2C\0\0\0\2\0\0\0\x24"
                                                 "\0\0\0\x29\0\0\0\3a\0"
                                                 "\0\0\0\x24\0\0\0\5b\0"
                                                 "45678123"sv));
  archive = BIG_add(archive, "moves", Noise(5000));
  EXPECT_EQ(ToBytes(BIG_entrydata(BIG_image(archive), "A")), ToBytes("123"));

  const Bytes before = ToBytes(BIG_image(archive));
  const MemPtr<void> rest_of_heap(MEM_alloc("rest", MEM_largestfree() - 1000, 0));
  EXPECT_EQ(BIG_add(archive, "too large", Noise(9000)), archive);
  EXPECT_THAT(errors.Take(), ElementsAre("BIG_add - OUT OF MEMORY ALLOCATING BIG FILE\n"));
  EXPECT_EQ(ToBytes(BIG_image(archive)), before);
  BIG_free(archive);
}

TEST_F(BigTest, FindsEntriesByNameOrIndex) {
  EXPECT_EQ(BIG_kind(kShortArchive), kBigShort);
  EXPECT_EQ(BIG_headersize(kShortArchive), 35);
  EXPECT_EQ(BIG_entrycount(kShortArchive), 3);
  EXPECT_EQ(BIG_entryoffset(kShortArchive, "x\\a"), 35);
  EXPECT_EQ(BIG_lastsize(), 2);
  EXPECT_EQ(ToBytes(BIG_entryaddress(kShortArchive, 2)), ToBytes("2"));
  char name[3];
  EXPECT_STREQ(BIG_entryname(kShortArchive, 0, name), "X\\");

  std::span<const uint8_t> entries[3];
  BIG_locatemany(kShortArchive, "b,a,X\\A", entries);
  EXPECT_EQ(ToBytes(entries[0]), ToBytes("1"));
  EXPECT_EQ(entries[1].data(), nullptr);
  EXPECT_EQ(ToBytes(entries[2]), ToBytes("aa"));
  EXPECT_EQ(BIG_locateentry(kShortArchive, nullptr, 3, nullptr, nullptr), nullptr);
  EXPECT_THAT(errors.Take(), ElementsAre("BIG_locatemany - FILE NOT FOUND 'a'\n",
                                         "BIG_locateentry: ENTRY #3 NOT FOUND\n"));
}

TEST_F(BigTest, DamagedImagesGiveNoBytesOutside) {
  const auto check_entries = [](const Bytes& image) {
    for (int index = 0; index < 4; ++index) {
      int offset, size;
      BIG_findentry(image, nullptr, index, &offset, &size);
      EXPECT_LE(offset + size, std::ssize(image));
    }
  };
  BigFile* built = BIG_add(BIG_add(nullptr, "one", Noise(3)), "two", Noise(4));
  for (const Bytes& image : {kShortArchive, ToBytes(BIG_image(built))}) {
    EXPECT_TRUE(BIG_isintact(image));
    for (size_t at = 0; at < image.size(); ++at) {
      const Bytes cut(image.begin(), image.begin() + at);
      EXPECT_FALSE(BIG_isintact(cut)) << at;
      check_entries(cut);
      Bytes corrupt = image;
      corrupt[at] = 0xFF;
      check_entries(corrupt);
    }
  }
  BIG_free(built);
}

}  // namespace
