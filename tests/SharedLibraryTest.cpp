/*
 * Opens the C library by name, binds a symbol into a typed function pointer and calls it, then
 * drives the two ways this can fail: a library that cannot be loaded and a symbol it lacks. In
 * both, error() carries the reason.
 */
#include "platform/base/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using engine::SharedLibrary;

TEST(SharedLibraryTest, ALibraryThatIsThereGivesItsFunctions) {
    SharedLibrary library("libc.so.6");
    ASSERT_TRUE(library.isOpen()) << library.error();
    decltype(&std::strlen) length = nullptr;
    ASSERT_TRUE(library.bind(length, "strlen"));
    EXPECT_EQ(length("spinshot"), 8u);
    EXPECT_EQ(library.error(), "");
}

TEST(SharedLibraryTest, WhatIsMissingIsNamedAndBindsNothing) {
    struct Case {
        const char* library;
        const char* symbol;
        const char* named;  // what error() must mention
    };
    const Case cases[] = {
        {"libspinshot-no-such-library.so.1", "strlen", "cannot load libspinshot-no-such-library.so.1"},
        {"libc.so.6", "spinshot_no_such_function", "the library has no spinshot_no_such_function"},
    };
    for (const Case& c : cases) {
        SharedLibrary library(c.library);
        // Starts non-null, so the null check below shows that bind() itself clears the pointer
        // when it fails.
        void (*function)() = reinterpret_cast<void (*)()>(&std::abort);
        EXPECT_FALSE(library.bind(function, c.symbol)) << c.library << " " << c.symbol;
        EXPECT_EQ(function, nullptr) << c.library << " " << c.symbol;
        // The message may hold more than this part, so it is searched, not compared.
        EXPECT_NE(library.error().find(c.named), std::string::npos) << library.error();
    }
}

}  // namespace
