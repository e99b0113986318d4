#include "database/index/tag_header.h"

#include <cstring>
#include <new>
#include <string_view>

#include "database/base/convert.h"
#include "database/base/memory.h"
#include "database/base/scoped.h"
#include "database/base/utility.h"
#include "database/expr/compiler.h"
#include "database/index/key_form.h"
#include "database/table/table.h"

namespace cdx {
namespace {

constexpr uint8_t kSignature = 1;
constexpr char kGeneralName[] = "GENERAL";
constexpr int kAnsiCodePage = 3;
constexpr int kNodeLimit = 49152;  // 27 MB, which only a tag of a million keys reaches

int ReadCollation(TAG4FILE& tag, const TagHeader& header, int codePageMark) {
  if (header.collation[0] != 0) {
    if (memcmp(header.collation, kGeneralName, sizeof kGeneralName) != 0) {
      return ReportCorrupt(tag, "unsupported collating sequence");
    }
    tfile4setCollation(&tag, kDbGeneralOrder);
  }
  if (!SupportsCodePage(tag, codePageMark)) return ReportCorrupt(tag, "tfile4...()");
  return tfile4setCodePage(&tag, codePageMark);
}

// No text in a file may end the program, so such a failure is the file's.
EXPR4* CompileStored(TAG4FILE& tag, std::string_view stored, DATA4* table) {
  char text[kNodeSize + 1] = {};
  stored.copy(text, kNodeSize);
  ExprFailure4 failure;
  EXPR4* expr = e4compile(table, text, &tag, &failure);
  if (expr || tag.indexFile->file.readOnly) return expr;
  if (failure.code == kDbErrMemory || !table->env->errOnExpression) {
    ReportCorrupt(tag, "tag failed opening verification checks");
  } else {
    e4report(table->env, failure, text);
  }
  return nullptr;
}

int ReadExpressions(TAG4FILE& tag, const TagHeader& header, DATA4* table) {
  const size_t filterSize = tag.options & kDbTagFiltered ? header.filterSize : 0;
  if (header.expressionSize + filterSize > sizeof header.texts) {
    return ReportCorrupt(tag, "expression length too long for tag");
  }
  // A file that cannot change is still good for walking a tag whose expression makes no sense here.
  const bool lenient = tag.indexFile->file.readOnly;
  Override4 quiet(table->env->errOnExpression, lenient ? 0 : table->env->errOnExpression);

  const std::string_view texts(header.texts, sizeof header.texts);
  tag.expr = CompileStored(tag, texts.substr(0, header.expressionSize), table);
  if (!tag.expr) return lenient ? 0 : -1;
  if (ChooseKeyForm(tag) != tag.keyLength) {
    if (!lenient) {
      return error4reportText(table->env, kDbErrIndex, "expression length doesn't match tag length",
                              table->dataFile->file.name);
    }
    expr4free(std::exchange(tag.expr, nullptr));
    tag.nullPrefix = false;
  }
  if (!(tag.options & kDbTagFiltered)) return 0;
  tag.filter = CompileStored(tag, texts.substr(header.expressionSize, filterSize), table);
  return tag.filter || lenient ? 0 : -1;
}

}  // namespace

TAG4FILE* NewTagFile(INDEX4FILE& indexFile, const char* name) {
  ENV4* env = indexFile.env;
  auto* tag = static_cast<TAG4FILE*>(mem4allocLazy(env, &env->tagFilePool, env->poolStartTagFile,
                                                   sizeof(TAG4FILE), env->poolExpandTagFile, 0));
  void* tree = tag ? u4allocRetry(env, sizeof(TREE4)) : nullptr;
  if (!tree) {
    error4report(env, kDbErrMemory, "tfile4...()");
    return nullptr;
  }
  tag->indexFile = &indexFile;
  tag->tree = new (tree) TREE4{};
  tag->nodeLimit = kNodeLimit;
  u4ncpy(tag->name, name, sizeof tag->name);
  c4trimBlanks(tag->name, sizeof tag->name);
  c4upcase(tag->name);
  return tag;
}

void FreeTagFile(TAG4FILE* tag) {
  if (!tag) return;
  ForgetNodes(*tag);
  tag->tree->~TREE4();
  u4freeDefault(tag->tree);
  expr4free(tag->expr);
  expr4free(tag->filter);
  mem4freeDefault(EnvOf(*tag)->tagFilePool, tag);
}

uint8_t UniqueOption(int code) {
  switch (code) {
    case kDbCandidate:
    case kDbErrCandidate: return kDbTagCandidate;
    case kDbUnique:
    case kDbUniqueContinue:
    case kDbErrUnique: return kDbTagUnique;
    default: return 0;
  }
}

bool SupportsCodePage(const TAG4FILE& tag, int mark) {
  return tag.collation == kDbByteOrder || mark == 0 || mark == kDosCodePage ||
         mark == kAnsiCodePage;
}

int ChooseKeyForm(TAG4FILE& tag) {
  const bool isText = tag.expr->type == kDbText || tag.expr->type == kDbWideText;
  tag.pad = isText && tag.collation == kDbByteOrder ? ' ' : 0;
  tag.nullPrefix = expr4nullable(tag.expr) && !(tag.options & kDbTagCandidate);
  tag.keepsPads = (tag.options & kDbTagFiltered) &&
                  tag.indexFile->dataFile->version != kDbVersionExtended &&
                  EnvOf(tag)->formatLevel == kDbLevelClassic;
  return expr4keyLen(tag.expr);
}

int ReadTag(TAG4FILE& tag, int32_t position, DATA4* table) {
  INDEX4FILE& indexFile = *tag.indexFile;
  if (position % kNodeSize != 0 || position > indexFile.endOfFile - kHeaderSize) {
    return ReportCorrupt(tag, "illegal file block reference");
  }
  TagHeader header;
  if (int result = file4readAll(&indexFile.file, position, &header, sizeof header)) return result;
  tag.headerPosition = position;
  tag.root = header.root;
  tag.freeHead = header.freeHead;
  for (char byte : header.version) tag.version = tag.version << 8 | byte;
  tag.keyLength = header.keyLength;
  tag.options = header.options;
  tag.descending = header.descending != 0;

  const bool isFirst = position == 0;
  if (isFirst && (tag.root < 1 || tag.options < kDbTagCompact)) {
    return error4reportText(indexFile.env, kDbErrIndex, "root <= 0L, or typeCode < 32",
                            indexFile.file.name);
  }
  if (tag.root >= indexFile.endOfFile) {
    return ReportCorrupt(tag, "block pointer value exceeds index eof value");
  }
  const bool isDirectory = isFirst && tag.options >= kDbTagCompound;
  if (tag.keyLength < 1 || tag.keyLength > kDbMaxKeyLength ||
      (isDirectory && tag.keyLength != kDbTagNameLength)) {
    return ReportCorrupt(tag, "corrupt index file");
  }
  if (int result = ReadCollation(tag, header, table->codePageMark)) return result;
  if (!isDirectory) return ReadExpressions(tag, header, table);
  tag.pad = ' ';
  tag.descending = false;
  return 0;
}

TagHeader HeaderOf(const TAG4FILE& tag) {
  TagHeader header{.root = tag.root,
                   .freeHead = tag.freeHead,
                   .keyLength = static_cast<uint16_t>(tag.keyLength),
                   .options = tag.options,
                   .signature = kSignature,
                   .descending = tag.descending};
  WriteBigEndian(tag.version, header.version, sizeof header.version);
  if (tag.collation == kDbGeneralOrder) strcpy(header.collation, kGeneralName);

  // Both are cut only if they were stored without their terminators.
  const std::string_view expression = expr4text(tag.expr);
  const std::string_view filter = expr4text(tag.filter);
  header.expressionSize = expression.copy(header.texts, sizeof header.texts - 2) + 1;
  header.expressionSizeCopy = header.expressionSize;
  const size_t room = sizeof header.texts - header.expressionSize;
  header.filterSize = filter.copy(header.texts + header.expressionSize, room - 1) + 1;
  return header;
}

}  // namespace cdx
