/*
 * Pins the exact text FormatNumber gives for floats, doubles and integers: few digits, a capital
 * exponent for very large or small values, and named text for NaN and infinity.
 */
#include "engine/core/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace fw {
namespace {

TEST(FormatNumberTest, FloatsPrintTheirShortestText) {
    struct Case {
        float value;
        const char* text;
    };
    // Negative zero loses its sign. A float cannot hold 16777217, so that literal is already
    // 16777216 before it is formatted. Plain digits still serve at 0.00001, and the exponent form
    // takes over by 1e-6.
    const Case cases[] = {
        {1500.0f, "1500"},   {12.5f, "12.5"},         {0.1f, "0.1"},           {0.0f, "0"},
        {-0.0f, "0"},        {-3.25f, "-3.25"},       {1e7f, "10000000"},      {123456.7f, "123456.7"},
        {16777217.0f, "16777216"}, {0.00001f, "0.00001"}, {1e-6f, "1E-06"},   {1e20f, "1E+20"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.text;
}

TEST(FormatNumberTest, DoublesAndWholeNumbers) {
    EXPECT_EQ(FormatNumber(1500.0), "1500");
    EXPECT_EQ(FormatNumber(12.5), "12.5");
    EXPECT_EQ(FormatNumber(0.1), "0.1");
    // Widening keeps the float's rounding error, which a double needs seventeen digits to show.
    EXPECT_EQ(FormatNumber(static_cast<double>(0.1f)), "0.10000000149011612");
    EXPECT_EQ(FormatNumber(123456789012345.0), "123456789012345");
    EXPECT_EQ(FormatNumber(1e15), "1E+15");
    EXPECT_EQ(FormatNumber(-42), "-42");
    EXPECT_EQ(FormatNumber(int64_t{9000000000}), "9000000000");
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(FormatNumber(-std::numeric_limits<float>::infinity()), "-Infinity");
}

TEST(FormatNumberTest, TextReadsBackAsTheSameFloat) {
    for (float v : {0.1f, 1.0f / 3.0f, 2.7182817f, 99999.99f, 0.3f, 1234.5677f}) {
        const std::string text = FormatNumber(v);
        EXPECT_EQ(std::stof(text), v) << text;
        EXPECT_EQ(text.find('e'), std::string::npos) << text;
    }
}

} // namespace
} // namespace fw
