// Changes to an environment that last until the end of a scope.
#pragma once

#include <type_traits>
#include <utility>

#include "database/base/environment.h"

// `Override4 quiet(env->errOnGo, 0);`
template <typename T>
class Override4 {
 public:
  Override4(T& setting, std::type_identity_t<T> value)
      : setting_(setting), saved_(std::exchange(setting, value)) {}
  Override4(const Override4&) = delete;
  ~Override4() { setting_ = saved_; }

 private:
  T& setting_;
  T saved_;
};

// Sets the environment's code aside so that cleaning up can work, and puts it back unless it was 0.
class ErrorAside4 {
 public:
  explicit ErrorAside4(ENV4* env) : env_(env), code_(std::exchange(env->errorCode, 0)) {}
  ErrorAside4(const ErrorAside4&) = delete;
  ~ErrorAside4() {
    if (code_ < 0 || (code_ > 0 && !env4failed(env_))) env_->errorCode = code_;
  }

  int code() const { return code_; }

 private:
  ENV4* env_;
  int code_;
};
