// The core tests' main: GoogleTest's, with a watch on each test's time. Under Wine the whole
// suite runs in one process, where a test that never returns would hold up the run until the
// CI's own limit, with nothing said of which test it was. The watch ends the program instead,
// naming the test, once one has run far longer than any test takes (a few seconds).
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

class TestTimeLimit : public testing::EmptyTestEventListener {
  public:
    explicit TestTimeLimit(std::chrono::seconds limit) : m_limit(limit) {
        m_watch = std::thread([this] { Watch(); });
    }
    ~TestTimeLimit() override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bEnded = true;
        }
        m_changed.notify_one();
        m_watch.join();
    }

    void OnTestStart(const testing::TestInfo& test) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_test = std::string(test.test_suite_name()) + "." + test.name();
        ++m_started;
        m_changed.notify_one();
    }
    void OnTestEnd(const testing::TestInfo&) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_test.clear();
        m_changed.notify_one();
    }

  private:
    void Watch() {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_bEnded) {
            if (m_test.empty()) {
                m_changed.wait(lock);
                continue;
            }
            const long started = m_started;
            if (!m_changed.wait_for(lock, m_limit, [&] {
                    return m_bEnded || m_test.empty() || m_started != started;
                })) {
                std::fprintf(stderr, "[ TIMEOUT  ] %s has not ended after %lld s\n",
                             m_test.c_str(), static_cast<long long>(m_limit.count()));
                std::fflush(stderr);
                std::fflush(stdout);
                std::_Exit(124);
            }
        }
    }

    const std::chrono::seconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_test;  // the test running, empty between tests
    long m_started = 0;  // tests started so far
    bool m_bEnded = false;
    std::thread m_watch;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // TOLVANE_TEST_TIME_LIMIT: seconds a test may take, 0 for no limit.
    const char* given = std::getenv("TOLVANE_TEST_TIME_LIMIT");
    const long limit = given != nullptr ? std::atol(given) : 300;
    if (limit > 0) {
        // Owned by GoogleTest's list of listeners from here on.
        testing::UnitTest::GetInstance()->listeners().Append(
            new TestTimeLimit(std::chrono::seconds(limit)));
    }
    return RUN_ALL_TESTS();
}
