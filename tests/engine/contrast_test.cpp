// Contrast ratios and the choice of a readable text colour.
#include "engine/ui/contrast.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr Color kDark{0.12f, 0.12f, 0.16f};
constexpr Color kLight{0.96f, 0.96f, 0.98f};

TEST(Contrast, RatioRunsFromOneToTwentyOne) {
  EXPECT_NEAR(Contrast::Ratio(Color::Black(), Color::White()), 21.f, 1e-3f);
  EXPECT_NEAR(Contrast::Ratio(Color::White(), Color::Black()), 21.f, 1e-3f);
  EXPECT_NEAR(Contrast::Ratio(kDark, kDark), 1.f, 1e-6f);
  // Mid grey (#777777) on white is the usual example of about 4.5.
  EXPECT_NEAR(Contrast::Ratio({0x77 / 255.f, 0x77 / 255.f, 0x77 / 255.f}, Color::White()), 4.48f, 0.02f);
}

struct BackgroundCase {
  const char* name;
  Color background;
  bool darkText;
};

class ReadableText : public ::testing::TestWithParam<BackgroundCase> {};

TEST_P(ReadableText, DarkOnLightAndLightOnDark) {
  Color chosen = Contrast::ReadableOn(GetParam().background, kDark, kLight);
  EXPECT_EQ(chosen, GetParam().darkText ? kDark : kLight);
  EXPECT_GE(Contrast::Ratio(chosen, GetParam().background), 4.5f);
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, ReadableText,
                         ::testing::Values(BackgroundCase{"Black", Color::Black(), false},
                                           BackgroundCase{
                                               "NightBlue", {3 / 255.f, 10 / 255.f, 40 / 255.f}, false},
                                           BackgroundCase{"White", Color::White(), true},
                                           BackgroundCase{"Yellow", {1, 0.9f, 0.2f}, true},
                                           BackgroundCase{"PureBlue", {0, 0, 1}, false},
                                           BackgroundCase{"PureGreen", {0, 1, 0}, true}),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
