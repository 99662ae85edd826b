// What a test program starts once, before its first test, so that it is part of the session
// every test starts from (the keeper of session_per_test.cpp puts that session back after
// each test, and fails a test whose suite's set-up changed it). A header of a program's
// fixtures registers its start with an inline variable, which makes it once per program:
//   inline const bool engine_parts_started = start_before_first_test(start_engine_parts);
#pragma once

#include <gtest/gtest.h>

namespace test_support {

inline bool start_before_first_test(void (*start)())
{
    class starter : public ::testing::Environment {
    public:
        explicit starter(void (*start)()) : start_(start) {}
        void SetUp() override { start_(); }

    private:
        void (*start_)();
    };
    ::testing::AddGlobalTestEnvironment(new starter(start));
    return true;
}

}  // namespace test_support
