/*
 * Checks typed text against a picture mask by recursive descent and rewrites the text on the way.
 * CheckPicture validates the mask and runs a Checker over it: Process tries the comma-separated
 * alternatives of a stretch, Scan walks one of them, and Group and Repetition call Process again
 * for nested parts. They share the positions I (mask) and J (text), so a method that gives up has
 * to put these back or leave them where filling is to resume. CheckTyping and IsAcceptable
 * interpret the final result.
 */
#include "controlsuite/Uxpict.h"

namespace {

bool isSpecial(QChar c)
{
    switch (c.unicode()) {
    case '#': case '?': case '&': case '~': case '@': case '!': case '*': case '[': case ']': case '{': case '}': case ',':
        return true;
    default:
        return false;
    }
}

bool isLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c.unicode() > 128;
}

QChar asciiUpper(QChar c)
{
    return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
}

// A mask must not be empty, nor end in a semicolon or in an asterisk that is not escaped, and its
// brackets must balance. The counts may not drop below zero on the way, so "]a[" is refused.
bool syntaxOk(const QString &m)
{
    if (m.isEmpty() || m.endsWith(u';'))
        return false;
    if (m.endsWith(u'*') && !(m.size() >= 2 && m[m.size() - 2] == u';'))
        return false;
    int square = 0, brace = 0;
    for (qsizetype i = 0; i < m.size(); ++i) {
        switch (m[i].unicode()) {
        // The extra step jumps over the escaped character, so ";[" does not count as an opening
        // bracket.
        case ';': ++i; break;
        case '[': ++square; break;
        case ']': --square; break;
        case '{': ++brace; break;
        case '}': --brace; break;
        default: break;
        }
        if (square < 0 || brace < 0)
            return false;
    }
    return square == 0 && brace == 0;
}

// One check over a mask and a text, both addressed from 1 (I and J).
class Checker {
public:
    Checker(const QString &mask, QString &text) : m_(mask), s_(text) {}

    int I = 1;
    int J = 1;

    int Process(int T)
    {
        const int I0 = I;
        const int J0 = J;
        int altStart = I0;
        bool incompleteSeen = false;
        int incI = 0, incJ = 0;
        bool trailingBlank = false;
        for (;;) {
            int R = Scan(T, trailingBlank);
            // A later match that used less text than the remembered one must not win: for "abc,a"
            // and "ab", the first alternative reaches J = 3, the second stops at 2, and the text
            // stays incomplete.
            if ((R == picComplete || R == picAmbiguous) && incompleteSeen && J < incJ) {
                R = picIncomplete;
                J = incJ;
            }
            if (R == picError || R == picIncomplete) {
                if (R == picIncomplete && !incompleteSeen) {
                    incompleteSeen = true;
                    incI = I;
                    incJ = J;
                }
                I = altStart;
                J = J0;
                I = SkipToComma(I, T);
                if (I < T && at(I) == u',') {
                    ++I;
                    altStart = I;
                    continue;
                }
                if (incompleteSeen) {
                    I = incI;
                    J = incJ;
                    return picIncomplete;
                }
                I = I0;
                return R;
            }
            if (R == picComplete && incompleteSeen)
                return picAmbiguous;
            return R;
        }
    }

    // Position after the item starting at K.
    int ItemEnd(int K) const
    {
        if (K > m_.size())
            return K;
        const QChar c = at(K);
        if (c == u';')
            return K + 2;
        if (c == u'[' || c == u'{')
            return GroupEnd(K);
        // A repetition includes its digits and the repeated item, so "*3#" ends three positions
        // on.
        if (c == u'*') {
            int k = K + 1;
            while (k <= m_.size() && at(k).isDigit())
                ++k;
            return ItemEnd(k);
        }
        return K + 1;
    }

    // Position after the bracket closing the group that opens at K.
    int GroupEnd(int K) const
    {
        int depth = 0;
        for (int k = K; k <= m_.size(); ++k) {
            const QChar c = at(k);
            if (c == u';') {
                ++k;
                continue;
            }
            if (c == u'[' || c == u'{')
                ++depth;
            else if (c == u']' || c == u'}') {
                if (--depth == 0)
                    return k + 1;
            }
        }
        return int(m_.size()) + 1;
    }

private:
    QChar at(int k) const { return m_[k - 1]; }

    int SkipToComma(int k, int T) const
    {
        while (k < T && at(k) != u',')
            k = ItemEnd(k);
        return k;
    }

    static bool isIncomplete(int R) { return R == picIncomplete || R == picIncompleteNoFill; }

    // Walks one alternative item by item until T, a comma of this level or the end of the text. R
    // holds what to report if the text ends now: picEmpty before an item has matched,
    // picIncomplete afterwards, and picIncompleteNoFill right after an item that could still take
    // more.
    int Scan(int T, bool &trailingBlank)
    {
        int R = picEmpty;
        while (I < T && at(I) != u',') {
            if (J > s_.size())
                return EndCheck(R, T);
            const QChar C = s_[J - 1];
            const QChar mc = at(I);
            switch (mc.unicode()) {
            case '#':
                if (!C.isDigit() || C.unicode() > 127)
                    return picError;
                take(C);
                break;
            case '?':
                if (!isLetter(C))
                    return picError;
                take(C);
                break;
            case '&':
                if (!isLetter(C))
                    return picError;
                take(C.toUpper());
                break;
            case '~':
                if (!isLetter(C))
                    return picError;
                take(C.toLower());
                break;
            case '@':
                take(C);
                break;
            case '!':
                take(C.toUpper());
                break;
            case '*':
                R = Repetition(T);
                if (R != picComplete && R != picAmbiguous)
                    return R;
                break;
            case '[':
                R = Group();
                if (isIncomplete(R))
                    return R;
                if (R == picError)
                    R = picAmbiguous; // an optional part that does not match is skipped
                break;
            case '{':
                R = Group();
                if (R != picComplete && R != picAmbiguous)
                    return R;
                break;
            default: {
                if (mc == u';')
                    ++I;
                const QChar L = at(I);
                const bool lastChar = J == s_.size();
                if (asciiUpper(C) == asciiUpper(L)) {
                    if (C == u' ' && lastChar)
                        trailingBlank = true;
                    take(L);
                } else if (C == u' ' && lastChar && !trailingBlank) {
                    // With "##/##", the text "12 " becomes "12/" this way.
                    take(L); // a trailing blank stands for the literal
                } else {
                    return picError;
                }
                break;
            }
            }
            // After an open-ended item the next literal must not be filled in: with "*#-" and
            // "12", another digit is as possible as the dash.
            R = R == picAmbiguous ? picIncompleteNoFill : picIncomplete;
        }
        return R == picIncompleteNoFill ? picAmbiguous : picComplete;
    }

    void take(QChar c)
    {
        s_[J - 1] = c;
        ++I;
        ++J;
    }

    // Whether every item from k up to T can be left out.
    bool CanSkip(int k, int T) const
    {
        while (k < T) {
            const QChar c = at(k);
            if (c == u'[') {
                k = GroupEnd(k);
            } else if (c == u'*') {
                int d = k + 1;
                while (d <= m_.size() && at(d).isDigit())
                    ++d;
                const int digits = d - k - 1;
                if (digits == 0)
                    k = ItemEnd(d);
                else if (digits == 1 && d <= m_.size() && at(d) == u'[')
                    k = GroupEnd(d);
                else
                    return false;
            } else if (c == u',') {
                return true; // the other alternatives of the group need not be typed
            } else if (c == u'{') {
                const int end = GroupEnd(k);
                bool any = false;
                int alt = k + 1;
                while (alt < end - 1) {
                    if (CanSkip(alt, end - 1)) {
                        any = true;
                        break;
                    }
                    alt = SkipToComma(alt, end - 1);
                    if (alt < end - 1)
                        ++alt;
                }
                if (!any)
                    return false;
                k = end;
            } else {
                return false;
            }
        }
        return true;
    }

    // Text that ends before the mask does is still complete when the rest is optional: "#[#]" with
    // "5" gives picAmbiguous. picEmpty passes through, which tells Repetition that the item never
    // started.
    int EndCheck(int R, int T) const
    {
        if (!isIncomplete(R))
            return R;
        return CanSkip(I, T) ? picAmbiguous : R;
    }

    int Group()
    {
        const int E = GroupEnd(I);
        ++I;
        const int R = Process(E - 1);
        if (!isIncomplete(R))
            I = E;
        return R;
    }

    int Repetition(int T)
    {
        ++I;
        int count = 0;
        while (I <= m_.size() && at(I).isDigit()) {
            count = count * 10 + (at(I).unicode() - u'0');
            ++I;
        }
        if (I > T)
            return picSyntax;
        const int K = I;
        const int E = ItemEnd(K);
        const bool optional = at(K) == u'[';
        int R = picEmpty;
        if (count > 0) {
            for (int n = 0; n < count; ++n) {
                I = K;
                R = Process(E);
                if (R != picComplete && R != picAmbiguous) {
                    if (R == picEmpty)
                        return optional ? picComplete : picIncomplete;
                    return R;
                }
            }
            I = E;
            return R;
        }
        for (;;) {
            I = K;
            const int before = J;
            R = Process(E);
            // A round must consume text to count; otherwise "*[#]" in front of a letter would
            // match nothing for ever.
            if (!((R == picComplete || R == picAmbiguous) && J > before))
                break;
        }
        if (R == picEmpty || R == picError)
            R = picAmbiguous;
        I = E;
        return R;
    }

    const QString &m_;
    QString &s_;
};

} // namespace

TuxPictureValidator::TuxPictureValidator(std::optional<QString> mask, bool autoFill)
    : mask_(std::move(mask)), options_(4u | (autoFill ? 1u : 0u))
{
    // An empty text gives picEmpty as soon as the mask passes syntaxOk, so this call tests the
    // mask alone. An absent mask is read as an empty one and therefore also gives status 1.
    QString empty;
    if (CheckPicture(empty, false) != picEmpty)
        status_ = 1;
}

TuxPictureResult TuxPictureValidator::CheckPicture(QString &text, bool autoFill)
{
    const QString mask = mask_.value_or(QString());
    if (!syntaxOk(mask))
        return picSyntax;
    if (text.isEmpty())
        return picEmpty;
    const int end = int(mask.size()) + 1;
    Checker check(mask, text);
    int R = check.Process(end);
    if (R != picError && R != picSyntax && check.J <= text.size())
        R = picError;
    // Literals are appended from the mask position where the text ran out up to the next special
    // character: "12" under "##/##" becomes "12/".
    if (R == picIncomplete && autoFill) {
        const QString before = text;
        bool copied = false;
        int i = check.I;
        while (i <= mask.size()) {
            QChar c = mask[i - 1];
            if (c == u';') {
                ++i;
                if (i > mask.size())
                    break;
                c = mask[i - 1];
            } else if (isSpecial(c)) {
                break;
            }
            text += c;
            copied = true;
            ++i;
        }
        if (copied) {
            // The longer text is checked from the start, since the added literals may have
            // completed the mask. If they do not fit, the text returns to its normalised form
            // before the fill.
            Checker again(mask, text);
            R = again.Process(end);
            if (R != picError && R != picSyntax && again.J <= text.size())
                R = picError;
            if (R == picError) {
                text = before;
                R = picIncomplete;
            }
        }
    }
    if (R == picAmbiguous)
        R = picComplete;
    else if (R == picIncompleteNoFill)
        R = picIncomplete;
    return TuxPictureResult(R);
}

// Typing is refused on picError alone, so incomplete text and even a malformed mask let it pass;
// IsAcceptable returns false for both.
bool TuxPictureValidator::CheckTyping(QString &text, bool suppressFill)
{
    if (!mask_)
        return true;
    return CheckPicture(text, (options_ & 1u) && !suppressFill) != picError;
}

bool TuxPictureValidator::IsAcceptable(const QString &text)
{
    if (!mask_)
        return true;
    QString copy = text;
    const TuxPictureResult r = CheckPicture(copy, false);
    return r == picComplete || r == picEmpty;
}
