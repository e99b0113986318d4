// The device queues, and the services that load and save through them.
#include "file_fixture.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/file/archives/big_archive.h"
#include "vaun/file/devices/blocking_file.h"
#include "vaun/file/devices/native_file.h"
#include "vaun/file/devices/path.h"
#include "vaun/file/loading/async_loader.h"
#include "vaun/file/loading/whole_file.h"

namespace {

using platform::FileOperation;
using testing::ElementsAre;

constexpr int kPriority = kFileDefaultPriority;
const Bytes kNull = TakeBlock(nullptr);

Bytes Load(const char* name) { return TakeBlock(FILE_loadatomicq(name, 0)); }

Bytes Archive(const std::vector<std::pair<std::string, Bytes>>& entries) {
  BigFile* archive = BIG_create();
  for (const auto& [name, data] : entries) archive = BIG_add(archive, name.c_str(), data);
  return TakeBlock(archive);
}

int Open(const char* name, int mode) {
  int handle = 0;
  FILE_open(name, mode, kPriority, &handle);
  return handle;
}

int OpenArchive(const char* name) {
  int id = 0;
  FILE_openarchive(name, 0, kPriority, &id);
  return id;
}

TEST_F(FileTest, OperationsRunByPriorityThenInOrder) {
  static std::string order;
  order.clear();
  const auto queue = [](const char* label, int priority) {
    return FILE_syncop(kDriveC, priority, const_cast<char*>(label), [](FileOp op, int, void* user) {
      order += static_cast<char*>(user);
      FILESYS_completeop(op);
    });
  };
  WithDeviceHeld([&] {
    const FileOp moved = queue("d", 1);
    queue("e", 150);
    queue("b", 100);
    queue("c", 100);
    queue("a", 99);
    EXPECT_EQ(FILESYS_setoppriority(moved, 100), moved);
  });
  EXPECT_EQ(FILESYS_waitop(FILE_syncop(kDriveC, 255, nullptr)), kFileSucceeded);
  EXPECT_EQ(order, "abcde");
}

TEST_F(FileTest, AnAtomicOperationHoldsBackLessUrgentWork) {
  const auto work = [](int priority, void*) -> intptr_t {
    const FileOp held = FILE_syncop(kDriveC, priority + 1, nullptr);
    EXPECT_EQ(FILESYS_waitop(FILE_syncop(kDriveC, priority, nullptr)), kFileSucceeded);
    EXPECT_EQ(FILESYS_waitop(FILE_syncop(kDriveC, priority, nullptr)), kFileSucceeded);
    EXPECT_EQ(FILESYS_opstatus(held), kFilePending);
    EXPECT_EQ(FILESYS_atomic([](int, void*) -> intptr_t { return 1; }, kDriveC, 150, nullptr), 0);
    return held;
  };
  EXPECT_EQ(FILESYS_waitop(FILESYS_atomic(work, kDriveC, 100, nullptr)), kFileSucceeded);
  EXPECT_THAT(errors.Take(), ElementsAre("FILESYS_atomic - CALLED AT PRIORITY (150) LOWER THAN "
                                         "CURRENT DEVICE PRIORITY (100).\n"));
}

TEST_F(FileTest, CancellingAndLateCallbacks) {
  WriteScratchFile("a", "text");
  const int handle = Open("a", kFileReadOnly);
  const auto note = [](FileOp, int status, void* user) { *static_cast<int*>(user) = status; };
  char buffer[4] = {};
  int status = 0;
  WithDeviceHeld([&] {
    const FileOp read = FILE_readop(handle, 0, buffer, 4, kPriority, &status, note);
    FILESYS_cancelop(read);
    EXPECT_EQ(status, kFileCancelled);
    EXPECT_EQ(FILESYS_completeop(read), 0);
    EXPECT_EQ(FILESYS_opstatus(read), kFileUnknownOp);
  });

  const FileOp open = FILE_openop("missing", kFileReadOnly, kPriority, &status);
  EXPECT_EQ(FILESYS_waitop(open), kFileFailed);
  FILESYS_cancelop(open);
  FILESYS_callbackop(open, note);
  EXPECT_EQ(status, kFileFailed);
  EXPECT_EQ(FILESYS_operror(open), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FILESYS_opdevice(open), kDriveC);
  EXPECT_EQ(FILESYS_waitop(0), kFileUnknownOp);
}

TEST_F(FileTest, MisuseIsReported) {
  for (int i = 0; i < 16; ++i) EXPECT_NE(FILE_syncop(kDriveC, kPriority, nullptr), 0);
  EXPECT_FALSE(FILE_exists("a"));
  FILESYS_completeop(12345);
  FILESYS_shutdown();
  EXPECT_FALSE(FILE_exists("a"));
  EXPECT_THAT(errors.Take(),
              ElementsAre("FILE_allocateop - NO FREE OPS LEFT TO ALLOCATE.\n",
                          "FILESYS_completeop - OPERATION NOT FOUND IN COMPLETED LIST.\n",
                          "FILE_queueop - ATTEMPT TO QUEUE FILEOP ON NON-EXISTANT DEVICE.\n"));
}

TEST_F(FileTest, TransfersStopAtTheEndAndOnlyUnmappedFilesGrow) {
  const Bytes data = Noise(20'000);
  Bytes buffer(30'000);
  int handle = Open("new", kFileCreate);
  EXPECT_EQ(handle, -1);
  EXPECT_EQ(FILE_write(handle, 0, data.data(), 20'000, kPriority), 20'000);
  EXPECT_EQ(FILE_handlesize(handle, kPriority), 20'000);
  EXPECT_EQ(FILE_read(handle, 25'000, buffer.data(), 10, kPriority), 0);
  EXPECT_EQ(FILE_read(handle, 0, buffer.data(), 30'000, kPriority), 20'000);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), buffer.begin()));
  FILE_read(handle, 0, buffer.data(), 3, kPriority);
  EXPECT_TRUE(FILE_setend(handle, 0, kPriority));
  EXPECT_TRUE(FILE_close(handle, kPriority));
  EXPECT_FALSE(FILE_close(handle, kPriority));
  EXPECT_EQ(Open("new", kFileCreate), 0);

  handle = Open("new", kFileMapped);
  EXPECT_EQ(FILE_write(handle, 1, "xyz", 3, kPriority), 2);
  EXPECT_EQ(ToBytes(FILE_handleinfo(handle)), (Bytes{data[0], 'x', 'y'}));
  FILE_close(handle, kPriority);
  EXPECT_EQ(ReadScratchBytes("new"), (Bytes{data[0], 'x', 'y'}));
  EXPECT_TRUE(FILE_delete("NEW", kPriority));
  EXPECT_FALSE(FILE_exists("new"));
}

TEST_F(FileTest, ASavedArchiveLoadsItsEntriesByEitherName) {
  const Bytes picture = Noise(50'000, 4);
  const Bytes inner = Archive({{"deep", ToBytes("nested")}});
  ASSERT_TRUE(FILE_saveatomic(
      "one.viv", Archive({{"Plain.txt", ToBytes("one")}, {"PIC", Pack(picture)}, {"in", inner}})));
  ASSERT_TRUE(FILE_saveatomic("two.viv", Archive({{"plain.txt", ToBytes("two")}, {"empty", {}}})));
  const int one = OpenArchive("one.viv");
  EXPECT_EQ(one, -1);
  EXPECT_STREQ(BIG_setcurrent("two"), "two.viv");
  EXPECT_EQ(OpenArchive("one.viv|in"), -3);

  EXPECT_EQ(Load("PLAIN.TXT"), ToBytes("one"));
  EXPECT_EQ(Load("two.viv|PLAIN.txt"), ToBytes("two"));
  EXPECT_EQ(Load("empty"), Bytes());
  EXPECT_EQ(Load("deep"), ToBytes("nested"));
  for (const char* name : {"pic", "one.viv|Pic"}) {
    EXPECT_EQ(TakeBlock(FILE_loadpack(name, 0)), picture);
    EXPECT_EQ(FILE_unpacksize(name), 50'000);
  }
  EXPECT_EQ(TakeBlock(FILE_loadpack("plain.txt", 0)), ToBytes("one"));
  EXPECT_EQ(Load("two.viv|pic"), kNull);
  EXPECT_EQ(Load("ONE.viv|pic"), kNull);
  EXPECT_EQ(Open("pic", 0), 0);
  WriteScratchFile("plain.txt", "disk");
  EXPECT_EQ(Load("plain.txt"), ToBytes("disk"));

  // What is open inside an archive outlives it, and cannot be written.
  const int entry = Open("one.viv|plain.txt", kFileReadOnly);
  EXPECT_TRUE(FILE_closearchive(one, kPriority));
  EXPECT_FALSE(FILE_closearchive(one, kPriority));
  EXPECT_EQ(FILE_write(entry, 0, "x", 1, kPriority), 0);
  EXPECT_EQ(ToBytes(FILE_handleinfo(entry)), ToBytes("one"));
  EXPECT_EQ(Load("deep"), ToBytes("nested"));
  EXPECT_EQ(BIG_setcurrent(nullptr), nullptr);
  EXPECT_FALSE(FILE_exists("empty"));
}

TEST_F(FileTest, DamagedArchivesAndPackedFilesGetTheirErrors) {
  Bytes archive = Archive({{"entry", Noise(100)}});
  WriteScratchFile("whole.viv", archive);
  archive.pop_back();
  WriteScratchFile("cut.viv", archive);
  WriteScratchFile("empty.viv", "");
  WriteScratchFile("text.viv", "This is not an archive.");
  for (const char* name : {"cut", "empty", "text", "missing"}) EXPECT_FALSE(BIG_setcurrent(name));
  EXPECT_EQ(FILE_loadbigheaderatomic("text.viv", 0), nullptr);

  Bytes packed = Pack(Noise(1000, 4));
  packed.resize(100);
  WriteScratchFile("cut.pak", packed);
  EXPECT_EQ(FILE_loadpack("cut.pak", 0), nullptr);
  EXPECT_THAT(errors.Take(),
              ElementsAre("FILE_loadbigheader - invalid big file header in file text.viv\n",
                          "FILE_loadpack - unable to unpack file cut.pak\n"));

  FailAfter<FileOperation::kMap>(0);
  EXPECT_EQ(OpenArchive("whole.viv"), 0);
}

TEST_F(FileTest, LoadsArchiveHeadersOfAnyLength) {
  for (const int name_length : {5, 3000}) {
    const std::string name(name_length, 'n');
    WriteScratchFile("a.viv", Archive({{name, Noise(9000)}}));
    const Bytes header = TakeBlock(FILE_loadbigheaderatomic("a.viv", 0));
    EXPECT_EQ(std::ssize(header), std::max(2704, 25 + name_length));
    int size = 0;
    EXPECT_TRUE(BIG_findinheader(header, name.c_str(), 0, nullptr, &size));
    EXPECT_EQ(size, 9000);
  }
}

TEST_F(FileTest, LoadsIntoABufferOnlyWhatFits) {
  WriteScratchFile("plain", "12345");
  WriteScratchFile("packed", Pack(ToBytes("12345")));
  for (const auto& [load, name] :
       {std::pair(&FILE_loadatatomic, "plain"), std::pair(&FILE_loadpackat, "packed")}) {
    Bytes buffer(5);
    EXPECT_EQ(load(name, buffer, 2), 2);
    EXPECT_EQ(buffer, (Bytes{'1', '2', 0, 0, 0}));
    EXPECT_EQ(load(name, buffer, 0), 5);
    EXPECT_EQ(load(name, std::span(buffer).first(4), 0), 0);
  }
  EXPECT_THAT(errors.Take(), ElementsAre("FILE_loadat - buffer too small for file plain\n",
                                         "FILE_loadpackat - unable to unpack file packed\n"));
}

TEST_F(FileTest, AListLoadsPastAMissingFileAndThroughTheFilter) {
  WriteScratchFile("a", "first");
  WriteScratchFile("c", "third");
  FILE_setloadfilter(
      [](void* block, const char* name, int) { return *name == 'c' ? nullptr : block; });
  const char* const names[] = {"b", "c", "a"};
  void* blocks[3];
  EXPECT_FALSE(FILE_scatterloadatomic(3, names, blocks, 0));
  FILE_setloadfilter(nullptr);
  EXPECT_EQ(TakeBlock(blocks[2]), ToBytes("first"));
  EXPECT_THAT(errors.Take(), ElementsAre("FILE_scatterload - unable to load file b\n",
                                         "FILE_scatterload - unable to load file c\n"));
}

TEST_F(FileTest, FailedTransfersAreFailuresAndKeepTheLastSave) {
  const Bytes saved = Noise(20'000);
  EXPECT_TRUE(FILE_saveatomic("save", {}));
  EXPECT_TRUE(FILE_saveatomic("save", saved));
  FailAfter<FileOperation::kWrite>(1);
  EXPECT_FALSE(FILE_saveatomic("save", Noise(20'001)));
  EXPECT_EQ(ReadScratchBytes("save"), saved);
  EXPECT_FALSE(FILE_exists("save.$$$"));

  FailAfter<FileOperation::kRead>(1);
  EXPECT_EQ(FILE_loadatomic("save", 0), nullptr);
  EXPECT_EQ(FILE_sizeatomic("..\\..\\etc\\passwd"), 0);
  EXPECT_THAT(errors.Take(), ElementsAre("FILE_save - failure writing to file save\n",
                                         "FILE_load - failure reading from file save\n",
                                         "FILE_size - unable to open file ..\\..\\etc\\passwd\n"));
}

TEST_F(FileTest, ThreadsLoadSideBySideWhileArchivesComeAndGo) {
  const Bytes data = Noise(30'000);
  WriteScratchFile("disk", data);
  WriteScratchFile("a.viv", Archive({{"entry", data}}));
  std::vector<std::jthread> loaders;
  for (int i = 0; i < 3; ++i) {
    loaders.emplace_back([&] {
      for (int round = 0; round < 15; ++round) {
        EXPECT_EQ(Load("disk"), data);
        EXPECT_THAT(Load("a.viv|entry"), testing::AnyOf(data, kNull));
      }
    });
  }
  for (int round = 0; round < 30; ++round) FILE_closearchive(OpenArchive("a.viv"), kPriority);
}

TEST_F(FileTest, PathsAndListings) {
  char text[kFileNameSize];
  FILE_pathroot("\\\\server\\share\\folder\\file", text);
  EXPECT_STREQ(text, "\\\\server\\share\\");
  FILE_pathroot("d:/folder/file", text);
  EXPECT_STREQ(text, "d:/");
  EXPECT_EQ(FILE_namedevice("c:\\game\\file"), kDriveC);
  EXPECT_EQ(FILE_namedevice("a.viv|file"), 0);
  EXPECT_EQ(FILE_pathdrive("file"), 'C');

  WriteScratchFile("art/a.fsh", "123");
  WriteScratchFile("art/b.txt", "");
  EXPECT_TRUE(setdirectory("art"));
  EXPECT_TRUE(FILE_fullpath("a.fsh", text));
  EXPECT_STRCASEEQ(text, "C:\\GAME\\art\\a.fsh");
  FILEFIND find;
  ASSERT_TRUE(FILE_findfirst("*.FSH", &find));
  EXPECT_STREQ(find.name, "a.fsh");
  EXPECT_EQ(find.size, 3u);
  EXPECT_FALSE(FILE_findnext(&find));
  FILE_findclose(&find);
  EXPECT_FALSE(setdirectory("nowhere"));
  EXPECT_THAT(errors.Take(), ElementsAre("setdirectory - FAILED ON 'nowhere'\n"));
}

TEST_F(FileTest, FreeSpaceSaturatesInsteadOfWrapping) {
  // Half, because other programs use the disk meanwhile.
  const uintmax_t surely_free = std::filesystem::space(ScratchFolder()).available / 2;
  EXPECT_GE(FILE_freespace("C:\\"), std::min<uintmax_t>(surely_free, UINT32_MAX));
  EXPECT_EQ(FILE_freespace("D:\\"), 0u);
}

class LoaderTest : public FileTest {
 protected:
  LoaderTest() {
    initasync(3, 8192, kMemTop);
    WriteScratchFile("file", data);
  }
  ~LoaderTest() override { asyncshutdown(); }

  static int FinalStatus(AsyncHandle request) {
    int status = kAsyncRunning;
    EXPECT_TRUE(Eventually([&] { return (status = asyncstatus(request)) != kAsyncRunning; }));
    return status;
  }

  const Bytes data = Noise(16'384);
};

TEST_F(LoaderTest, CallsBackOnThePollingThread) {
  static std::vector<Bytes> results;
  results.clear();
  const auto collect = [](AsyncHandle request) {
    EXPECT_TRUE(THREAD_iscurrent(nullptr));
    results.push_back(TakeBlock(asyncresult(request)));
  };
  asynccancel(asyncloadfile("file", 0, collect));
  const AsyncHandle request = asyncloadfile("file", 0, collect);
  asyncloadfile("missing", 0, collect);
  EXPECT_TRUE(Eventually([] { return SYNCTASK_poll(0), results.size() >= 2; }));
  EXPECT_THAT(results, ElementsAre(data, kNull));
  EXPECT_EQ(asyncstatus(request), kAsyncUnknown);
}

TEST_F(LoaderTest, PolledLoadsTellSuccessFromFailure) {
  Bytes buffer(data.size());
  EXPECT_EQ(FinalStatus(asyncloadfileatpoll("file", std::span(buffer).subspan(1))), -1);
  EXPECT_EQ(FinalStatus(asyncloadfileatpoll("file", buffer)), 16'384);
  EXPECT_EQ(buffer, data);

  WriteScratchFile("empty", "");
  const AsyncHandle empty = asyncloadfilepoll("empty", 0);
  EXPECT_EQ(FinalStatus(empty), kAsyncNothingRead);
  EXPECT_EQ(TakeBlock(asyncresult(empty)), Bytes());

  FailAfter<FileOperation::kRead>(1);
  EXPECT_EQ(FinalStatus(asyncloadfilepoll("file", 0)), kAsyncNothingRead);
}

TEST_F(LoaderTest, SegmentReadsFollowOneAnother) {
  Bytes buffer(20'000);
  const std::span<uint8_t> whole = buffer;
  EXPECT_EQ(FinalStatus(asyncreadpoll(whole)), kAsyncNothingRead);
  asyncsetfile("file");
  AsyncHandle requests[3];
  WithDeviceHeld([&] {
    requests[0] = asyncloadsegmentpoll(100, whole.first(9000));
    requests[1] = asyncreadpoll(whole.subspan(9000, 10));
    requests[2] = asyncreadpoll(whole.subspan(9010));
    EXPECT_EQ(asyncreadpoll(whole), 0u);
  });
  EXPECT_THAT(errors.Take(), ElementsAre("asyncread - out of async request blocks\n"));
  EXPECT_EQ(FinalStatus(requests[0]), 9000);
  EXPECT_EQ(FinalStatus(requests[1]), 10);
  EXPECT_EQ(FinalStatus(requests[2]), 16'384 - 9110);
  EXPECT_TRUE(std::equal(data.begin() + 100, data.end(), buffer.begin()));
}

TEST_F(LoaderTest, ShuttingDownLeavesNoFileOpen) {
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 3; ++i) asyncloadfilepoll("file", 0);
    asyncshutdown();
    initasync(3, 512, 0);
  }
  EXPECT_EQ(Open("file", 0), -1);
}

}  // namespace
