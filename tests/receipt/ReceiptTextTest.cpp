/*
 * Checks the small text functions a receipt line is made of: centring, padding, repeating, zero
 * filling and CNPJ punctuation. Each is called directly with literals, so the tests share no state
 * and may run in any order. They fix the edge cases too: text that is too long, empty text, and
 * zero or negative sizes.
 */
#include "untImpressao.h"

#include <gtest/gtest.h>

namespace {

TEST(ReceiptText, PadCCentresWithLeadingSpacesOrDrops) {
    // The free space is halved and rounded down: (8 - 3) / 2 gives 2 spaces. Nothing is added on
    // the right.
    struct Case {
        QString text;
        int width;
        QString expected;
    } cases[] = {
        {"abc", 8, "  abc"},
        {"abc", 9, "   abc"},
        {"abc", 3, "abc"},
        {QString(41, u'x'), 40, ""},
        {"", 40, QString(20, u' ')},
        {"ação", 8, "  ação"},
        {"abc", 296, QString(18, u' ') + "abc"}, // an 8-bit width: 296 is 40
    };
    for (const Case& c : cases)
        EXPECT_EQ(PadC(c.text, static_cast<std::uint8_t>(c.width)), c.expected) << c.text.toStdString() << "/" << c.width;
}

// Both keep the start of a text that is too long, even Padr, which otherwise aligns right.
TEST(ReceiptText, PadlAndPadrFitExactlyAndCutTheEnd) {
    EXPECT_EQ(Padl("12345", 8), "12345   ");
    EXPECT_EQ(Padr("12345", 8), "   12345");
    EXPECT_EQ(Padl("0123456789", 4), "0123");
    EXPECT_EQ(Padr("0123456789", 4), "0123");
    EXPECT_EQ(Padl("abc", 0), "");
    EXPECT_EQ(Padr("abc", 0), "");
    EXPECT_EQ(Padr("pão", 5), "  pão");
    EXPECT_THROW(Padl("abc", -1), std::invalid_argument);
    EXPECT_THROW(Padr("abc", -5), std::invalid_argument);
}

TEST(ReceiptText, ReplicateAndStrZero) {
    EXPECT_EQ(Replicate("-", 40), QString(40, u'-'));
    EXPECT_EQ(Replicate("=-", 3), "=-=-=-");
    EXPECT_EQ(Replicate("-", 0), "");
    EXPECT_EQ(Replicate("-", -3), "");
    EXPECT_EQ(StrZero("123", 6), "000123");
    EXPECT_EQ(StrZero("9876543", 6), "9876543");
    EXPECT_EQ(StrZero("", 3), "000");
    // The sign counts as an ordinary character, so the zeros go before it.
    EXPECT_EQ(StrZero("-5", 4), "00-5");
}

TEST(ReceiptText, FormataCNPJGroupsTheDigits) {
    EXPECT_EQ(FormataCNPJ("12345678000195"), "12.345.678/0001-95");
    EXPECT_EQ(FormataCNPJ("12345678000195").size(), 18);
    EXPECT_EQ(FormataCNPJ(""), "");
    // Separators follow the position even when digits are missing; digits after the fourteenth are
    // dropped.
    EXPECT_EQ(FormataCNPJ("123456789"), "12.345.678/9-");
    EXPECT_EQ(FormataCNPJ("123456789012345"), "12.345.678/9012-34");
}

} // namespace
