// What an open connection costs while nothing is said.

#include <benchmark/benchmark.h>

#include <ctime>
#include <thread>

#include "platform/clock.h"
#include "platform/test_network.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/timing/timer.h"
#include "vaun/net/layers/layers.h"
#include "vaun/net/layers/shared_memory.h"
#include "vaun/net/socket_link.h"

namespace {

constexpr int kIdleSeconds = 4;

double PercentOfACoreWhileIdle() {
  const std::clock_t start = std::clock();
  Sleep(kIdleSeconds * 1000);
  return 100.0 * (std::clock() - start) / CLOCKS_PER_SEC / kIdleSeconds;
}

int OpenOverUdp(CONN* conn, int) {
  return CONN_open(conn, &LLPACKET_layer, &SocketLink::kOps, 250, 0x8004);
}

int OpenOverSharedMemory(CONN* conn, int isclient) {
  return MEMDATA_open(conn, "BENCH", 4096, isclient);
}

// Both ends are in this process. What they cost is the second figure less the first.
void IdleConnection(benchmark::State& state, int (*open)(CONN* conn, int isclient)) {
  if (MEM_totalfree() == 0) MEM_startup();
  platform::UseLoopbackNetwork(0);
  TIMER_init(120);
  for (auto _ : state) {
    state.counters["percent_timer_alone"] = PercentOfACoreWhileIdle();
    SocketLink server(0), client(0);
    UDP_parseaddr(server.socket, "10.0.0.1", UDP_port(client.socket), &server.peer);
    UDP_parseaddr(client.socket, "10.0.0.1", UDP_port(server.socket), &client.peer);
    std::thread other_end(open, &client, 1);
    open(&server, 0);
    other_end.join();
    state.counters["percent_connected"] = PercentOfACoreWhileIdle();
    if (server.lifetime == 0 || client.lifetime == 0) state.SkipWithError("not connected");
  }
  TIMER_shutdown();
}
BENCHMARK_CAPTURE(IdleConnection, udp, OpenOverUdp)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(IdleConnection, shared_memory, OpenOverSharedMemory)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
