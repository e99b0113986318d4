// The bytes that values take as keys. Keys of one form sort, as unsigned bytes, like their values.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "database/table/field.h"

namespace cdx {

constexpr char kNotNullPrefix = 0x80;

// The weights of the "GENERAL" order: primary ones tell letters apart, secondary ones their
// accents.
constexpr char kFirstPrimaryWeight = 0x0A;
constexpr char kBlankWeight = 0x11;
constexpr int kDosCodePage = 1;

// Each answers the key's length.
int DoubleKey(double value, char* key);
int DateTimeKey(DATETIME4 value, char* key);
int IntegerKey(int32_t value, char* key);
int CurrencyKey(int64_t value, char* key);

// `text` in the "GENERAL" order. A whole key fills `key`; a prefix is only the primary weights.
int GeneralPrefix(std::string_view text, int codePage, std::span<char> key);
int GeneralKey(std::string_view text, int codePage, std::span<char> key);
// Orders a stored "GENERAL" key against a whole or partial search key.
int CompareGeneral(std::string_view stored, std::string_view search);

void WriteBigEndian(uint64_t value, char* bytes, int length);

}  // namespace cdx
