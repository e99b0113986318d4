// What the engine's operations answer: 0, a positive result, or a negative error.
#pragma once

enum DbResult : int {
  kDbSuccess = 0,
  kDbAfter = 2,            // positioned after the wanted key, or on another record than asked
  kDbEof = 3,              // past the last record
  kDbBof = 4,              // before the first record
  kDbNoEntry = 5,          // no such record number, or no further record with the key
  kDbCandidate = 15,       // unique code: duplicate and null keys are refused with kDbUnique
  kDbUnique = 20,          // a duplicate key was refused, and the record with it
  kDbUniqueContinue = 25,  // a duplicate key was left out of the tag; the record stands
  kDbNoCreate = 60,        // creation failed while `errOnCreate` is off
  kDbNoOpen = 70,          // opening failed while `errOnOpen` is off
  kDbNoTag = 80,           // the table has no tag to seek in
  kDbTerminate = 90,       // a relation stopped at a missing slave record

  kDbErrClose = -10,
  kDbErrCreate = -20,
  kDbErrLength = -30,
  kDbErrLengthSet = -40,
  kDbErrOpen = -60,
  kDbErrPermission = -61,
  kDbErrHandleCount = -63,
  kDbErrFileFind = -64,
  kDbErrInstance = -69,
  kDbErrRead = -70,
  kDbErrWrite = -120,

  kDbErrDataFile = -200,
  kDbErrFieldName = -210,
  kDbErrFieldType = -220,
  kDbErrRecordLength = -230,
  kDbErrSeekDouble = -250,

  kDbErrTagEntry = -300,
  kDbErrIndex = -310,
  kDbErrTagName = -330,
  kDbErrUnique = -340,
  kDbErrTagInfo = -350,
  kDbErrCandidate = -360,

  kDbErrCommaExpected = -400,
  kDbErrIncomplete = -410,
  kDbErrDataName = -420,
  kDbErrIifLength = -422,
  kDbErrNotConstant = -425,
  kDbErrParameterCount = -430,
  kDbErrOverflow = -440,
  kDbErrRightBracket = -450,
  kDbErrSubType = -460,
  kDbErrUnknownFunction = -470,
  kDbErrUnknownOperator = -480,
  kDbErrUnknownValue = -490,
  kDbErrUnterminated = -500,
  kDbErrTagExpression = -510,

  kDbErrCache = -610,
  kDbErrCacheSuspend = -620,
  kDbErrCacheFlush = -630,

  kDbErrRelate = -710,
  kDbErrNoSlave = -720,

  // Reporting one of these six ends the program.
  kDbErrInfo = -910,
  kDbErrMemory = -920,
  kDbErrParameter = -930,
  kDbErrNull = -935,
  kDbErrResult = -950,
  kDbErrStructure = -970,

  kDbErrVerify = -960,
  kDbErrVersion = -1095,
  kDbErrUnacknowledged = -1410,  // the environment still holds an earlier error
  kDbErrName = -1420,
};
