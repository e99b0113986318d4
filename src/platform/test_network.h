// For tests: networks that no datagram leaves. Each has machines 1 to kTestMachines, which can all
// bind the same port and hear each other's broadcasts. No name but the machine's own and
// "localhost" resolves on them.
#pragma once

#include "platform/types.h"

namespace platform {

constexpr int kTestMachines = 8;

struct NetworkFaults {
  int loss_percent = 0;
  int reorder_percent = 0;  // held back until the next datagram for that socket has arrived
  int duplicate_percent = 0;
};

// Sockets made from now on live in this process's memory; machine n is 10.0.0.n, and 127.x.x.x
// reaches the sender's own machine. Call again to change the faults.
void UseSimulatedNetwork(NetworkFaults faults = {});

// Sockets made from now on are real UDP on the loopback interface, for tests of several processes.
// Machine n is 10.a.b.n, where a and b are the bytes of `subnet`; pick one that no other test uses.
void UseLoopbackNetwork(uint16_t subnet);

// Which machine the process is, for the sockets made and the names looked up from now on. First 1.
void BecomeTestMachine(int machine);
uint32_t TestMachineAddress(int machine);

}  // namespace platform
