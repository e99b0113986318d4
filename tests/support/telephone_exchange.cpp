#include "support/telephone_exchange.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <utility>

using namespace std::chrono_literals;

TelephoneExchange::TelephoneExchange() {
  for (Modem& modem : modems_) {
    termios raw = {};
    cfmakeraw(&raw);
    char name[64];
    // The slave stays open here, so that the pty outlives each of its users.
    if (openpty(&modem.master, &modem.slave, name, &raw, nullptr) != 0) std::abort();
    fcntl(modem.master, F_SETFL, O_NONBLOCK);
    modem.device = name;
  }
  thread_ = std::jthread([this](std::stop_token stop) { Serve(stop); });
}

TelephoneExchange::~TelephoneExchange() {
  thread_.request_stop();
  thread_.join();
  for (const Modem& modem : modems_) {
    close(modem.master);
    close(modem.slave);
  }
}

// What a full pty cannot take is lost, as on a real line.
void TelephoneExchange::Say(int modem, std::string_view text) const {
  [[maybe_unused]] const ssize_t written = write(modems_[modem].master, text.data(), text.size());
}

void TelephoneExchange::Report(int modem, std::string_view result) const {
  Say(modem, "\r\n" + std::string(result) + "\r\n");
}

void TelephoneExchange::Serve(std::stop_token stop) {
  auto next_ring = std::chrono::steady_clock::now();
  while (!stop.stop_requested()) {
    pollfd waits[] = {{modems_[0].master, POLLIN}, {modems_[1].master, POLLIN}};
    poll(waits, 2, 20);
    const bool ring = std::chrono::steady_clock::now() >= next_ring;
    if (ring) next_ring = std::chrono::steady_clock::now() + 200ms;
    for (int modem = 0; modem < 2; ++modem) {
      char bytes[1024];
      const ssize_t count = read(modems_[modem].master, bytes, sizeof bytes);
      if (count > 0) Hear(modem, {bytes, static_cast<size_t>(count)});
      if (ring && modems_[modem].dialling) Report(1 - modem, "RING");
    }
  }
}

void TelephoneExchange::Hear(int index, std::string_view bytes) {
  Modem& modem = modems_[index];
  if (modem.online) {
    const size_t escape = bytes.find("+++");
    if (modems_[1 - index].online) Say(1 - index, bytes.substr(0, escape));
    if (escape == std::string_view::npos) return;
    modem.online = false;
    Report(index, "OK");
    bytes.remove_prefix(escape + 3);
  }
  if (!bytes.empty() && std::exchange(modem.dialling, false)) Report(index, "NO CARRIER");
  for (const char byte : bytes) {
    Say(index, {&byte, 1});
    if (byte == '\r')
      Obey(index, std::exchange(modem.typed, {}));
    else
      modem.typed += byte;
  }
}

void TelephoneExchange::Obey(int index, const std::string& command) {
  Modem& other = modems_[1 - index];
  if (!command.starts_with("AT")) return;
  if (command.ends_with(kNumber)) {
    modems_[index].dialling = true;
  } else if (command.starts_with("ATD") || command.find("DT") != std::string::npos) {
    Report(index, command.ends_with(kBusyNumber) ? "BUSY" : "NO ANSWER");
  } else if (command == "ATA" && std::exchange(other.dialling, false)) {
    in_call_ = modems_[index].online = other.online = true;
    for (int modem = 0; modem < 2; ++modem) Report(modem, "CONNECT 28800");
  } else if (command == "ATA") {
    Report(index, "NO CARRIER");
  } else {
    if (command == "ATH0" && std::exchange(in_call_, false)) {
      other.online = false;
      Report(1 - index, "NO CARRIER");
    }
    Report(index, "OK");
  }
}
