// An environment on the scratch drive, whose error boxes are collected instead of shown.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "database/database.h"
#include "platform/file.h"
#include "platform/message_box.h"
#include "support/scratch_drive.h"

class EngineTest : public testing::Test {
 protected:
  EngineTest() {
    boxes.clear();
    platform::SetMessageBoxHook([](const char* text, const char*, UINT) {
      boxes.push_back(text);
      return IDOK;
    });
    env4init(&env, 0, kDbVersion, sizeof env);
  }

  ~EngineTest() override {
    platform::SetFileFaultHook(nullptr);
    env4initUndo(&env);
    platform::SetMessageBoxHook(nullptr);
  }

  // Acknowledges the stored code, and answers it.
  int TakeError() { return error4set(&env, 0); }

  ENV4 env;
  static inline std::vector<std::string> boxes;
};
