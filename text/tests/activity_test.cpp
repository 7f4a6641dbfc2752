// The message a program gives when memory runs out names the work that was under way when it
// ran out, also after the exception has unwound the stack past that work.
#include "text/activity.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <system_error>

namespace vt {
namespace {

void ReadTheResults() {
  Activity doing("reading the results");
  throw std::bad_alloc();
}

TEST(Activity, TheMessageNamesTheInnermostWorkWhenMemoryRanOut) {
  Activity program("the reports");
  EXPECT_EQ(OutOfMemoryMessage(), "not enough memory for the reports");
  {
    Activity inner("preparing the summaries");
    EXPECT_EQ(OutOfMemoryMessage(), "not enough memory for preparing the summaries");
  }
  EXPECT_EQ(OutOfMemoryMessage(), "not enough memory for the reports") << "an ended work is gone";
  const int status = ExitOnOutOfMemory("reportgn", [] {
    ReadTheResults();
    return 0;
  });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(OutOfMemoryMessage(), "not enough memory for reading the results")
      << "kept through the unwinding for the handler";
}

TEST(Activity, ThreadsThatCannotStartAreOutOfMemoryOtherFailuresSayThemselves) {
  Activity doing("the sweep's tests");
  const std::system_error thread(std::make_error_code(std::errc::resource_unavailable_try_again),
                                 "thread");
  EXPECT_EQ(EndingMessage(thread).rfind("not enough memory for the sweep's tests (thread: ", 0), 0u)
      << EndingMessage(thread);
  EXPECT_EQ(EndingMessage(std::runtime_error("sys1db.vtd: damaged")), "sys1db.vtd: damaged");
  EXPECT_EQ(ExitOnOutOfMemory("simrun", [] { return 3; }), 3);
}

}  // namespace
}  // namespace vt
