#pragma once
// Ends the test program when the code in its scope has not returned within a time limit, with
// a line on standard error that says so: a test of something that must never block fails
// instead of holding up the whole run until the test runner's own limit.
//
//   {
//       HangGuard guard("opening a FIFO");
//       EXPECT_FALSE(reader.Open("C:\\POS\\WS.csv"));
//   }
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace tolvane {

class HangGuard {
  public:
    explicit HangGuard(std::string what, unsigned seconds = 10)
        : m_watch([this, what = std::move(what), seconds] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::seconds(seconds),
                                   [this] { return m_bDone; })) {
                  std::fprintf(stderr, "blocked, never returned: %s\n", what.c_str());
                  std::fflush(stderr);
                  std::_Exit(124);
              }
          }) {}
    ~HangGuard() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bDone = true;
        }
        m_done.notify_one();
        m_watch.join();
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

  private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_bDone = false;
    std::thread m_watch;  // last: it starts once the members above exist
};

}  // namespace tolvane
