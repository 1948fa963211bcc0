// The pointer forms and the per-thread result cell.
#include <gtest/gtest.h>

#include <windows.h>

#include <climits>

#include "adapter_calls.h"

namespace {

using namespace adapter_tests;

// Three exports share the double cell and two share the single cell. Each step therefore compares
// the address first and then the bits, before the next call overwrites them.
TEST_F(PointerForms, OneCellOfEachKindPerThreadEachCallReplacing) {
  FakeJoyState s = {};
  s.axes[0] = 256;  // 1.0
  s.axes[1] = 512;  // 2.0
  dll::set_joystick(s);
  auto pead = JOY_FN(pead);
  auto psad = JOY_FN(psad);
  auto pstdead = JOY_FN(pstdead);
  auto pstdeas = JOY_FN(pstdeas);
  auto pceas = JOY_FN(pceas);

  const double* cell = pead(0);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(bits_at(cell), bits(1.0));
  EXPECT_EQ(pead(1), cell);
  EXPECT_EQ(bits_at(cell), bits(2.0)) << "the second pead replaces the first";
  EXPECT_EQ(pstdead(0), cell) << "pstdead shares pead's cell";
  EXPECT_EQ(bits_at(cell), bits(1.0));
  EXPECT_EQ(pstdead(7), cell);
  EXPECT_EQ(bits_at(cell), bits(777.0));
  const double value = 4.5;
  // Channel 1 is refused, so the cell takes -777.0 and not 4.5. As it held 777.0 before, a missing
  // write would show.
  EXPECT_EQ(psad(1, &value), cell) << "psad writes the same cell";
  EXPECT_EQ(bits_at(cell), bits(-777.0));

  const float* single = pstdeas(1);
  ASSERT_NE(single, nullptr);
  // The pointers differ in type, so they are compared as plain addresses.
  EXPECT_NE(static_cast<const void*>(single), static_cast<const void*>(cell));
  EXPECT_EQ(single_bits_at(single), bits(2.0f));
  EXPECT_EQ(pceas(0), single) << "pceas shares pstdeas's cell";
  EXPECT_EQ(single_bits_at(single), bits(1.0f));
  EXPECT_EQ(bits_at(cell), bits(-777.0)) << "the single forms left the double cell";
  // This puts 2.0 in the double cell while the single cell holds 1.0, so a write to the wrong cell
  // would show.
  pead(1);
  EXPECT_EQ(single_bits_at(single), bits(1.0f)) << "pead left the single cell";
}

TEST_F(PointerForms, PsadReadsItsAddressOnceBeforeWriting) {
  FakeJoyState s = {};
  s.axes[3] = 32767;  // 127.99609375
  dll::set_joystick(s);
  auto pead = JOY_FN(pead);
  auto psad = JOY_FN(psad);

  // Fed the cell pead returned, psad remembers that reading, then the cell
  // holds its own result.
  const double* cell = pead(3);
  // Argument and destination are the same address here: writing the reply before reading the
  // argument would lose the reading.
  EXPECT_EQ(psad(0, cell), cell);
  EXPECT_EQ(bits_at(cell), bits(127.99609375));
  EXPECT_EQ(remembered(), double_text(bits(127.99609375)));
  EXPECT_EQ(psad(1, cell), cell);
  EXPECT_EQ(bits_at(cell), bits(-777.0)) << "channel 1 gives sad's reply";
  EXPECT_EQ(remembered(), double_text(bits(127.99609375))) << "channel 1 stored nothing";

  // A null address is not read: nothing is stored and the cell gets the reply.
  for (int32_t channel : {0, 1}) {
    // Known values go in first: 5.5 as the remembered output and 127.99609375 in the cell. Channel
    // 0 accepts a value, so its -777.0 below can come only from the null address.
    remember(bits(5.5));
    pead(3);
    EXPECT_EQ(psad(channel, nullptr), cell) << "null address, channel " << channel;
    EXPECT_EQ(bits_at(cell), bits(-777.0)) << "null address, channel " << channel;
    EXPECT_EQ(remembered(), double_text(bits(5.5))) << "null address, channel " << channel;
  }

  // The double is taken as bits: a signalling NaN goes through unchanged
  // with the invalid-operation exception unmasked.
  rel::ExceptionWatch watch;
  double nan;
  // The pattern is stored as bits because a floating-point load could quiet the NaN or raise the
  // exception under test.
  joydrv::store_bits(nan, kSignallingNan);
  ArgValues a;
  a.pointer = &nan;
  const HostResult r = call(row_of("psad"), a, unmasked_state());
  // The result word is used as an address next, so a null must stop the test here.
  ASSERT_NE(result_word(r), 0u);
  EXPECT_EQ(bits_at(reinterpret_cast<const void*>(result_word(r))), kSignallingNan);
  EXPECT_EQ(remembered(), double_text(kSignallingNan));
  EXPECT_EQ(watch.fp_faults(), 0);
}

// One thread's record. The main thread fills in the id and events before the thread starts, and
// reads the results only after waiting for ready, so no lock is needed.
struct Worker {
  int id;
  HANDLE ready;
  HANDLE finish;
  const void* double_cell;
  const void* single_cell;
  int wrong_values;
  int moved_cells;
};

// Makes many pointer-form calls that put values of its own in its cells,
// checks each at once, then waits until the main thread has compared.
DWORD WINAPI pointer_worker(void* arg) {
  Worker* w = static_cast<Worker*>(arg);
  auto pead = JOY_FN(pead);
  auto psad = JOY_FN(psad);
  auto pstdead = JOY_FN(pstdead);
  auto pstdeas = JOY_FN(pstdeas);
  auto pceas = JOY_FN(pceas);
  for (int i = 0; i < 2000; ++i) {
    // Ids are 100000 apart and i stays below 2000, so no two workers send the same value: worker 2
    // sends 200005.0 at i = 5.
    const double value = w->id * 100000.0 + i;
    const double* d = psad(0, &value);
    if (bits_at(d) != bits(value)) ++w->wrong_values;
    // Channels out of range give 777.0 and overwrite the value d points to, which is why d is
    // checked first.
    const double* e = (i & 1) ? pead(7) : pstdead(-1);
    if (bits_at(e) != bits(777.0)) ++w->wrong_values;
    const float* f = (i & 1) ? pstdeas(7) : pceas(INT_MIN);
    if (single_bits_at(f) != bits(777.0f)) ++w->wrong_values;
    // The first round's addresses are the reference for all later rounds.
    if (i == 0) {
      w->double_cell = d;
      w->single_cell = f;
    }
    if (d != w->double_cell || e != w->double_cell || f != w->single_cell) ++w->moved_cells;
  }
  SetEvent(w->ready);
  // Staying alive keeps this thread's cells from being released and their addresses given to
  // another worker during the comparison.
  WaitForSingleObject(w->finish, 60000);
  return 0;
}

TEST_F(PointerForms, ValuesOfOneThreadOutliveCallsInOthers) {
  FakeJoyState s = {};
  s.axes[0] = 32767;  // 127.99609375
  s.axes[1] = 65535;  // 255.99609375
  dll::set_joystick(s);
  // This thread makes no further driver call until the last pead below, so any change in its cells
  // before then would come from a worker.
  const double* mine = JOY_FN(pead)(0);
  const float* my_single = JOY_FN(pstdeas)(1);
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(my_single, nullptr);

  constexpr int kWorkers = 4;
  Worker workers[kWorkers] = {};
  HANDLE threads[kWorkers];
  HANDLE ready[kWorkers];
  // The event is manual-reset, so one SetEvent releases all four workers.
  HANDLE finish = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  for (int i = 0; i < kWorkers; ++i) {
    workers[i].id = i + 1;
    workers[i].ready = ready[i] = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    workers[i].finish = finish;
    threads[i] = CreateThread(nullptr, 0, pointer_worker, &workers[i], 0, nullptr);
    ASSERT_NE(threads[i], nullptr);
  }
  // Every worker is still alive here, so no cell has been handed on.
  EXPECT_EQ(WaitForMultipleObjects(kWorkers, ready, TRUE, 60000), WAIT_OBJECT_0);
  EXPECT_EQ(bits_at(mine), bits(127.99609375));
  EXPECT_EQ(single_bits_at(my_single), bits(255.99609375f));
  for (int i = 0; i < kWorkers; ++i) {
    EXPECT_EQ(workers[i].wrong_values, 0) << "worker " << i;
    EXPECT_EQ(workers[i].moved_cells, 0) << "worker " << i;
    EXPECT_NE(workers[i].double_cell, static_cast<const void*>(mine)) << "worker " << i;
    EXPECT_NE(workers[i].single_cell, static_cast<const void*>(my_single)) << "worker " << i;
    // Comparing only with earlier workers covers each pair once, six pairs for four workers.
    for (int j = 0; j < i; ++j) {
      EXPECT_NE(workers[i].double_cell, workers[j].double_cell) << "workers " << j << ", " << i;
      EXPECT_NE(workers[i].single_cell, workers[j].single_cell) << "workers " << j << ", " << i;
    }
  }
  SetEvent(finish);
  // The workers use records and handles held by this function, so they must end before the handles
  // are closed and it returns.
  EXPECT_EQ(WaitForMultipleObjects(kWorkers, threads, TRUE, 60000), WAIT_OBJECT_0);
  // Their cells went with them; this thread's stayed.
  EXPECT_EQ(bits_at(mine), bits(127.99609375));
  EXPECT_EQ(single_bits_at(my_single), bits(255.99609375f));
  // This call overwrites the cell with 255.99609375, so it comes after the value checks and only
  // the address is compared.
  EXPECT_EQ(JOY_FN(pead)(1), mine);
  for (int i = 0; i < kWorkers; ++i) {
    CloseHandle(threads[i]);
    CloseHandle(ready[i]);
  }
  CloseHandle(finish);
}

}  // namespace
