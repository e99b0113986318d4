#include "database/base/error.h"

#include <algorithm>
#include <span>
#include <string>

#include "database/base/convert.h"
#include "database/base/file.h"
#include "database/base/memory.h"
#include "database/base/scoped.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/text.h"

namespace {

constexpr int kLocationsPerTable = 10000;
constexpr size_t kBoxTextSize = 256;
constexpr char kNewLine[] = "\r\n";
constexpr int kFatalCodes[] = {kDbErrInfo, kDbErrMemory, kDbErrParameter,
                               kDbErrNull, kDbErrResult, kDbErrStructure};

struct Report {
  int code;
  int location;
  const char* texts[3];
};

// Location numbers and table codes both begin with the digit of their table.
std::span<const DBLOCATIONTABLE> TableOf(int number) {
  switch (number - number % kLocationsPerTable) {
    case kDbSubMessageBase: return kDbSubMessages;
    case kDbFunctionBase: return kDbFunctions;
    default: return {};
  }
}

const DBLOCATIONTABLE* FindLocation(int location) {
  const auto table = TableOf(location);
  const size_t row = location % kLocationsPerTable;
  return row < table.size() ? &table[row] : nullptr;
}

std::string Number(int value, int width) {
  std::string text(width, ' ');
  c4longToText(value, text.data(), width);
  return text;
}

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text.append(line).append(kNewLine);
  return text;
}

void error4logWrite(ENV4* env, const Report& report) {
  std::string record = Lines({Number(report.code, 10), error4message(report.code),
                              Number(error4locationCode(report.location), 10),
                              error4locationText(env, report.location)});
  for (const char* text : report.texts) {
    if (text) record += Lines({text});
  }
  record += Lines({"", ""});

  FILE4* log = env->errorLog;
  const ErrorAside4 earlier(env);
  Override4 failureIsNotLogged(env->errorLog, nullptr);
  const int64_t end = file4len(log);
  if (end >= 0) file4write(log, end, record.data(), record.size());
}

void error4showBox(const Report& report) {
  const std::string label = "Error #: ";
  std::string text;
  if (report.code != 0) {
    std::string code = label + Number(report.code, 5);
    code.resize(31, ' ');
    text = Lines({code, label + Number(error4locationCode(report.location), 6) + ' ',
                  error4message(report.code), error4locationText(nullptr, report.location)});
  }
  for (const char* extra : report.texts) {
    if (!extra || text.size() + std::string_view(extra).size() + sizeof kNewLine > kBoxTextSize)
      break;
    text += Lines({extra});
  }
  OemToCharA(text.data(), text.data());
  const UINT style = MB_ICONHAND | (report.code == kDbErrMemory ? MB_SYSTEMMODAL : 0);
  if (!MessageBoxA(nullptr, text.c_str(), "TABRIX ERROR", style)) FatalAppExitA(0, "Memory Error");
}

int error4handle(ENV4* env, const Report& report) {
  if (env && env->errorLog && file4isValid(env->errorLog)) error4logWrite(env, report);
  if (env) env->errorCode = report.code;
  if (!env || !env->errSilent) error4showBox(report);
  if (!env || std::ranges::count(kFatalCodes, report.code)) error4exitFatal(env);
  return report.code;
}

int OpenLog(FILE4* log, ENV4* env, const char* name, bool replace) {
  Override4 quietOpen(env->errOnOpen, 0);
  Override4 quietCreate(env->errOnCreate, 0);
  Override4 keep(env->keepExisting, !replace);
  Override4 writable(env->openReadOnly, 0);
  Override4 lasting(env->createTemporary, 0);
  const int result = replace ? kDbNoOpen : file4open(log, env, name, true);
  return result == kDbNoOpen ? file4create(log, env, name, true) : result;
}

}  // namespace

int error4report(ENV4* env, int code, Location4 location) {
  return error4reportText(env, code, location, nullptr);
}

int error4reportText(ENV4* env, int code, Location4 location, const char* text1, const char* text2,
                     const char* text3) {
  return error4handle(env, {code, location.number, {text1, text2, text3}});
}

int error4set(ENV4* env, int code) {
  if (!env) return error4report(nullptr, kDbErrNull, "error4set()");
  return std::exchange(env->errorCode, code);
}

int error4code(const ENV4* env) {
  return env ? env->errorCode : error4report(nullptr, kDbErrNull, "error4code()");
}

const char* error4locationText(ENV4*, int location) {
  const DBLOCATIONTABLE* row = FindLocation(location);
  return row ? row->text : error4message(location);
}

int error4locationCode(int location) {
  const DBLOCATIONTABLE* row = FindLocation(location);
  return row ? row->code : 0;
}

int error4locationNumber(int tableCode) {
  const auto table = TableOf(tableCode);
  if (table.empty()) return -1;
  const auto row = std::ranges::lower_bound(table, tableCode, {}, &DBLOCATIONTABLE::code);
  if (row == table.end() || row->code != tableCode) return 0;
  return tableCode - tableCode % kLocationsPerTable + static_cast<int>(row - table.begin());
}

int error4logOpen(ENV4* env, const char* name, int replace) {
  if (!env || !name) return error4report(env, kDbErrNull, "file4open");
  if (env->errorLog) return -1;
  auto* log = static_cast<FILE4*>(u4allocErDefault(env, sizeof(FILE4)));
  const int result = OpenLog(log, env, name, replace);
  if (result == 0) {
    env->errorLog = log;
  } else {
    u4freeDefault(log);
  }
  return result;
}

void error4exitFatal(ENV4* env) {
  env4tearDown(env, false);
  FatalAppExitA(0, "EXITING APPLICATION");
}

void error4exitIfError(ENV4* env) {
  if (env && env4failed(env)) error4exitFatal(env);
}
