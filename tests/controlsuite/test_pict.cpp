/*
 * Checks picture masks, the patterns that a text is matched against, put into the right case by
 * and, on request, completed from. A table of masks and texts goes through CheckPicture, which
 * returns a result and may rewrite the string it is given, so both are compared for each case. The
 * second test covers a mask that does not parse, having no mask, and the yes-or-no calls for
 * typing and for a finished value. It ends by typing a date key by key, with each accepted text,
 * filled literals included, becoming the start of the next one.
 */
#include <gtest/gtest.h>

#include "controlsuite/Uxpict.h"

namespace {

// The result serves as an index, so the array has to follow the order of the enumerators' values
// from 0 to 4. Values outside that range share the name "internal" and would compare as equal.
const char *name(TuxPictureResult r)
{
    static const char *names[] = {"complete", "incomplete", "empty", "error", "syntax"};
    return r >= 0 && r <= 4 ? names[r] : "internal";
}

} // namespace

TEST(PictureMask, ChecksNormalisesAndFills)
{
    // A # takes one digit and brackets hold an optional part, so day and month may have one or two
    // digits. The year has two or four: once the last group is begun it must be finished, which
    // makes "31/12/20" complete and "31/12/201" incomplete.
    const QString date = QStringLiteral("#[#]/#[#]/##[##]");
    struct Case {
        // Read the other signs from the cases: "*3#" wants exactly three digits, "*3[#]" up to
        // three, and "*#" a run of them. A semicolon makes the next sign literal, so "#;*#" takes
        // "1*2". Braces list alternatives.
        QString mask;
        QString text;
        // Filling adds only what must come next. "31" becomes "31/", but "3" stays, since a second
        // digit or the slash could follow. With "{Yes,No}", "y" is enough for "Yes".
        bool autoFill;
        TuxPictureResult result;
        // The text may change without filling too: letters take the mask's case, and a space typed
        // where a literal belongs turns into it, "123 " giving "123-". Refused texts come back as
        // they were.
        QString after;
    } cases[] = {
        {date, QStringLiteral("1/2/2014"), false, picComplete, QStringLiteral("1/2/2014")},
        {date, QStringLiteral("3"), true, picIncomplete, QStringLiteral("3")},
        {date, QStringLiteral("31"), true, picIncomplete, QStringLiteral("31/")},
        {date, QStringLiteral("31/12"), true, picIncomplete, QStringLiteral("31/12/")},
        {date, QStringLiteral("31/12/20"), true, picComplete, QStringLiteral("31/12/20")},
        {date, QStringLiteral("31/12/201"), true, picIncomplete, QStringLiteral("31/12/201")},
        {date, QStringLiteral("31/12/2014"), false, picComplete, QStringLiteral("31/12/2014")},
        {date, QStringLiteral("31/12/20145"), false, picError, QStringLiteral("31/12/20145")},
        {date, QStringLiteral("3113"), false, picError, QStringLiteral("3113")},
        {date, QString(), true, picEmpty, QString()},
        {QStringLiteral("###-####"), QStringLiteral("123"), true, picIncomplete, QStringLiteral("123-")},
        {QStringLiteral("###-####"), QStringLiteral("123 "), false, picIncomplete, QStringLiteral("123-")},
        {QStringLiteral("###-####"), QStringLiteral("1234"), false, picError, QStringLiteral("1234")},
        {QStringLiteral("###-####"), QStringLiteral("123-4567"), false, picComplete, QStringLiteral("123-4567")},
        {QStringLiteral("&&&"), QStringLiteral("abc"), false, picComplete, QStringLiteral("ABC")},
        {QStringLiteral("~~~"), QStringLiteral("ABC"), false, picComplete, QStringLiteral("abc")},
        {QStringLiteral("!!!"), QStringLiteral("a1-"), false, picComplete, QStringLiteral("A1-")},
        {QStringLiteral("&&"), QStringLiteral("çã"), false, picComplete, QStringLiteral("ÇÃ")},
        {QStringLiteral("???"), QStringLiteral("ab1"), false, picError, QStringLiteral("ab1")},
        {QStringLiteral("{Yes,No}"), QStringLiteral("y"), true, picComplete, QStringLiteral("Yes")},
        {QStringLiteral("{Yes,No}"), QStringLiteral("n"), true, picComplete, QStringLiteral("No")},
        {QStringLiteral("{Yes,No}"), QStringLiteral("x"), true, picError, QStringLiteral("x")},
        {QStringLiteral("AB-#"), QStringLiteral("ab-1"), false, picComplete, QStringLiteral("AB-1")}, // literals in the mask's case
        {QStringLiteral("*3#"), QStringLiteral("12"), false, picIncomplete, QStringLiteral("12")},
        {QStringLiteral("*3[#]"), QStringLiteral("12"), false, picComplete, QStringLiteral("12")},
        {QStringLiteral("*3#"), QStringLiteral("1234"), false, picError, QStringLiteral("1234")},
        {QStringLiteral("*#"), QStringLiteral("12345"), false, picComplete, QStringLiteral("12345")},
        {QStringLiteral("*#"), QStringLiteral("12a"), false, picError, QStringLiteral("12a")},
        {QStringLiteral("#;*#"), QStringLiteral("1*2"), false, picComplete, QStringLiteral("1*2")},
        {QStringLiteral("[+,-]#"), QStringLiteral("-5"), false, picComplete, QStringLiteral("-5")},
        {QStringLiteral("[+,-]#"), QStringLiteral("5"), false, picComplete, QStringLiteral("5")},
        {QStringLiteral("#####[-####]"), QStringLiteral("12345-67"), false, picIncomplete, QStringLiteral("12345-67")},
        {QStringLiteral("#####[-####]"), QStringLiteral("12345"), false, picComplete, QStringLiteral("12345")},
        {QStringLiteral("@@"), QStringLiteral("x "), false, picComplete, QStringLiteral("x ")},
        {QString(), QStringLiteral("1"), false, picSyntax, QStringLiteral("1")},
        {QStringLiteral("#;"), QStringLiteral("1"), true, picSyntax, QStringLiteral("1")},
        {QStringLiteral("#["), QStringLiteral("1"), false, picSyntax, QStringLiteral("1")},
        {QStringLiteral("#*"), QStringLiteral("1"), false, picSyntax, QStringLiteral("1")},
        {QStringLiteral("#]"), QString(), false, picSyntax, QString()},
    };
    for (const Case &c : cases) {
        TuxPictureValidator v(c.mask, c.autoFill);
        // CheckPicture rewrites its argument, so it gets a copy; the failure messages still need
        // the text as it was typed.
        QString text = c.text;
        const TuxPictureResult r = v.CheckPicture(text, c.autoFill);
        EXPECT_STREQ(name(r), name(c.result)) << c.mask.toStdString() << " '" << c.text.toStdString() << "'";
        EXPECT_EQ(text, c.after) << c.mask.toStdString() << " '" << c.text.toStdString() << "'";
    }
}

TEST(PictureMask, StatusTypingAndAcceptance)
{
    // An unclosed bracket gives a status of 1 already at construction, before a text is checked; a
    // mask that parses gives 0.
    EXPECT_EQ(TuxPictureValidator(QStringLiteral("#[")).Status(), 1);
    EXPECT_EQ(TuxPictureValidator(QStringLiteral("##")).Status(), 0);
    EXPECT_EQ(TuxPictureValidator(QStringLiteral("##"), true).Options(), 5u);

    // Without a mask there is nothing to break, so both calls accept whatever they are given.
    TuxPictureValidator none(std::nullopt);
    QString any = QStringLiteral("qualquer");
    EXPECT_TRUE(none.CheckTyping(any, false));
    EXPECT_TRUE(none.IsAcceptable(any));

    TuxPictureValidator date(QStringLiteral("#[#]/#[#]/##[##]"), true);
    QString typed = QStringLiteral("31");
    // While typing, an incomplete text is accepted and, unless suppressed, filled in place.
    EXPECT_TRUE(date.CheckTyping(typed, false));
    EXPECT_EQ(typed, QStringLiteral("31/"));
    // Set again because the call before has already turned it into "31/".
    typed = QStringLiteral("31");
    EXPECT_TRUE(date.CheckTyping(typed, true)); // fill suppressed
    EXPECT_EQ(typed, QStringLiteral("31"));
    typed = QStringLiteral("3x");
    EXPECT_FALSE(date.CheckTyping(typed, false));
    EXPECT_TRUE(date.IsAcceptable(QStringLiteral("1/2/14")));
    EXPECT_TRUE(date.IsAcceptable(QString()));
    // Incomplete is good enough while typing but not for a finished value: "1/2" still lacks its
    // year.
    EXPECT_FALSE(date.IsAcceptable(QStringLiteral("1/2")));

    // Typing the date mask key by key.
    QString text;
    // Each row holds a key, the text shown after it and the result. The slashes are never typed:
    // the second key already gives "31/", so the third goes straight to "31/1".
    const struct { QChar key; const char *shown; TuxPictureResult r; } keys[] = {
        {u'3', "3", picIncomplete}, {u'1', "31/", picIncomplete}, {u'1', "31/1", picIncomplete},
        {u'2', "31/12/", picIncomplete}, {u'2', "31/12/2", picIncomplete}, {u'0', "31/12/20", picComplete},
        {u'1', "31/12/201", picIncomplete}, {u'4', "31/12/2014", picComplete}, {u'5', "31/12/2014", picError},
    };
    for (const auto &k : keys) {
        QString candidate = text + k.key;
        const TuxPictureResult r = date.CheckPicture(candidate, true);
        EXPECT_STREQ(name(r), name(k.r)) << k.shown;
        // A refused key drops the candidate and keeps the earlier text, which is why the final 5
        // leaves "31/12/2014" in place.
        if (r != picError)
            text = candidate;
        EXPECT_EQ(text, QString::fromLatin1(k.shown));
    }
}
