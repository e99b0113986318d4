// Two Hayes modems on ptys, and the telephone line between them. Either one reaches the other by
// dialling kNumber; kBusyNumber is busy, and no other number answers.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <thread>

class TelephoneExchange {
 public:
  static constexpr char kNumber[] = "5550100";
  static constexpr char kBusyNumber[] = "5550199";

  TelephoneExchange();
  ~TelephoneExchange();

  // The tty of modem 0 or 1: the value for KOV_COM1 and its like, in this process or another.
  const std::string& Device(int modem) const { return modems_[modem].device; }

  // Makes a modem say something to its computer.
  void Say(int modem, std::string_view text) const;

 private:
  struct Modem {
    int master, slave;
    std::string device;
    std::string typed;
    bool dialling = false;
    bool online = false;  // passing data, not taking commands
  };

  void Serve(std::stop_token stop);
  void Hear(int modem, std::string_view bytes);
  void Obey(int modem, const std::string& command);
  void Report(int modem, std::string_view result) const;

  std::array<Modem, 2> modems_;
  bool in_call_ = false;
  std::jthread thread_;
};
