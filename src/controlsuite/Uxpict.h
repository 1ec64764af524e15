#pragma once
// Picture masks: the text a field accepts, character by character.
//   #  a digit           ?  a letter          &  a letter, upper-cased
//   ~  a letter, lower-cased                  @  any character
//   !  any character, upper-cased             ;  the next character is literal
//   *  repetition: "*3#" three digits, "*#" any number of digits
//   [ ] optional part     { } group           ,  alternatives
// Any other character is a literal that must be typed (compared without
// regard to case) or is filled in. The check normalises the text while it
// reads it (case, literals in the mask's case) and, with auto-fill, appends
// the literals that must come next.
#include <QString>
#include <optional>

enum TuxPictureResult {
    picComplete = 0,
    picIncomplete = 1,
    picEmpty = 2,
    picError = 3,
    picSyntax = 4,
    picAmbiguous = 5,        // only inside the check: complete, more input could still be taken
    picIncompleteNoFill = 6, // only inside the check: incomplete, literals must not be filled in
};

class TuxPictureValidator {
public:
    // `mask` absent = no mask. The status is 1 when the mask is malformed.
    explicit TuxPictureValidator(std::optional<QString> mask, bool autoFill = false);
    virtual ~TuxPictureValidator() = default;

    int Status() const { return status_; }
    unsigned Options() const { return options_; }
    const std::optional<QString> &Mask() const { return mask_; }

    // True unless there is a mask and the check (auto-filling when the
    // validator's option is set and fill is not suppressed) reports an error.
    virtual bool CheckTyping(QString &text, bool suppressFill);
    // True without a mask, or when the text (not changed) is complete or empty.
    virtual bool IsAcceptable(const QString &text);
    // The check: picComplete, picIncomplete, picEmpty, picError or picSyntax;
    // the text is normalised and, with auto-fill, completed with literals.
    virtual TuxPictureResult CheckPicture(QString &text, bool autoFill);

private:
    std::optional<QString> mask_;
    int status_ = 0;
    unsigned options_ = 4;
};
