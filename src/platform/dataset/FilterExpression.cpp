/*
 * Turns the text of a record filter into a tree and evaluates that tree against field values
 * supplied by a callback. Text goes through Lexer one token at a time into Parser, a recursive
 * descent parser that yields Node objects, or null with an error message set. FilterExpression
 * owns the root, and evaluation walks the tree without changing it, so one parse serves any number
 * of records. Operands carry the TField they came from, because a literal is converted to the kind
 * of the field it is compared with just before the comparison. Limits on depth and operand count
 * are enforced while parsing, so the recursive functions that follow rely on them.
 */
#include "platform/dataset/FilterExpression.h"

#include "platform/dataset/Field.h"
#include "platform/text/FormatSettings.h"

#include <QRegularExpression>
#include <QSet>
#include <vector>

// One node type for conditions and operands alike; kind decides which members count. Children are
// owned and their order matters: kids[0] is the left or tested operand, kids[1] the right one or
// the first item of an IN list.
struct FilterExpression::Node {
    enum Kind { And, Or, Not, Compare, Like, IsNull, In, FieldRef, Literal, NumberLiteral, Func } kind;
    QString op;   // comparison operator or function name
    QString name; // field name
    // Left invalid for the word NULL, which is how a null literal is told from an empty text.
    QVariant value;
    // Set for IS NOT NULL, NOT LIKE and NOT IN. A NOT in front of a whole condition becomes a Not
    // node instead, and the two differ on nulls for LIKE.
    bool negate = false;
    std::vector<std::unique_ptr<Node>> kids;
};

namespace {

using Node = FilterExpression::Node;

// Quotes and square brackets are already removed from text. The type is what still tells the
// string 'and' from the word and.
struct Token {
    enum Type { End, Ident, String, Number, Op, LParen, RParen, Comma } type = End;
    QString text;
};

class Lexer {
public:
    explicit Lexer(const QString &text) : s_(text) {}

    // Reads the token at pos_ and moves past it. False means the text is malformed and error has
    // been written, so error must not be null. At the end of the text it succeeds with an End
    // token, and goes on doing so if called again.
    bool next(Token &tok, QString *error)
    {
        while (pos_ < s_.size() && s_[pos_].isSpace())
            ++pos_;
        tok = Token();
        if (pos_ >= s_.size())
            return true;
        const QChar c = s_[pos_];
        if (c == u'\'' || c == u'"') {
            QString out;
            ++pos_;
            for (;;) {
                if (pos_ >= s_.size()) {
                    *error = QStringLiteral("Unterminated string in filter");
                    return false;
                }
                if (s_[pos_] == c) {
                    // A doubled quote stands for one quote inside the string: 'O''Brien' gives
                    // O'Brien. A quote of the other kind needs no doubling, since c is the one
                    // that opened the string.
                    if (pos_ + 1 < s_.size() && s_[pos_ + 1] == c) {
                        out += c;
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                out += s_[pos_++];
            }
            tok = {Token::String, out};
            return true;
        }
        if (c == u'[') {
            // A bracketed name runs to the first ], so it may hold spaces and signs that a plain
            // name cannot, but not a ] itself.
            const qsizetype end = s_.indexOf(u']', pos_);
            if (end < 0) {
                *error = QStringLiteral("Missing ] in filter");
                return false;
            }
            tok = {Token::Ident, s_.mid(pos_ + 1, end - pos_ - 1)};
            pos_ = end + 1;
            return true;
        }
        // A number may begin with a point only if a digit follows, as in .5. The text is kept as
        // written and converted later, when the other side of the comparison is known.
        if (c.isDigit() || (c == u'.' && pos_ + 1 < s_.size() && s_[pos_ + 1].isDigit())) {
            const qsizetype start = pos_;
            while (pos_ < s_.size() && (s_[pos_].isDigit() || s_[pos_] == u'.'))
                ++pos_;
            tok = {Token::Number, s_.mid(start, pos_ - start)};
            return true;
        }
        if (c.isLetter() || c == u'_') {
            const qsizetype start = pos_;
            while (pos_ < s_.size() && (s_[pos_].isLetterOrNumber() || s_[pos_] == u'_'))
                ++pos_;
            tok = {Token::Ident, s_.mid(start, pos_ - start)};
            return true;
        }
        if (c == u'(') { ++pos_; tok = {Token::LParen, QStringLiteral("(")}; return true; }
        if (c == u')') { ++pos_; tok = {Token::RParen, QStringLiteral(")")}; return true; }
        if (c == u',') { ++pos_; tok = {Token::Comma, QStringLiteral(",")}; return true; }
        // The two-character operators come first: with "<" ahead of "<=", the text "<=" would be
        // split into "<" and a stray "=".
        static const QStringList ops = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("!="),
                                        QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">")};
        for (const QString &op : ops) {
            if (s_.mid(pos_, op.size()) == op) {
                pos_ += op.size();
                // Both spellings of "not equal" become "<>", so evalCompare has six operators to
                // deal with.
                tok = {Token::Op, op == u"!=" ? QStringLiteral("<>") : op};
                return true;
            }
        }
        *error = QStringLiteral("Invalid character in filter: %1").arg(c);
        return false;
    }

private:
    const QString s_; // read only: the reads of a non-const string detach it, a copy of the text each
    qsizetype pos_ = 0;
};

// Recursive descent with one token of lookahead. Each parse method starts with tok_ on its own
// first token and, on success, leaves it on the first token after its part. A null result means
// that *error_ is already set, so callers just pass it up.
class Parser {
public:
    explicit Parser(const QString &text) : lex_(text) {}

    std::unique_ptr<Node> parse(QString *error)
    {
        // Stored before the first advance, because the lexer writes its errors through this
        // pointer.
        error_ = error;
        if (!advance())
            return nullptr;
        auto n = parseOr();
        // A complete condition followed by more text is an error: "a = 1 b" stops at b instead of
        // silently ignoring it.
        if (n && tok_.type != Token::End) {
            *error_ = QStringLiteral("Unexpected '%1' in filter").arg(tok_.text);
            return nullptr;
        }
        return n;
    }

private:
    bool advance() { return lex_.next(tok_, error_); }
    bool isWord(const char *w) const { return tok_.type == Token::Ident && tok_.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; }

    std::unique_ptr<Node> binary(Node::Kind kind, std::unique_ptr<Node> a, std::unique_ptr<Node> b)
    {
        auto n = std::make_unique<Node>();
        n->kind = kind;
        n->kids.push_back(std::move(a));
        n->kids.push_back(std::move(b));
        return n;
    }

    // A chain of one operator ("a or b or c ...") is one node with every term
    // as its child, not a node per operator: a chain of any length leaves the
    // tree as shallow as its brackets, and the evaluation and destruction,
    // which recurse as deep as the tree, never run out of stack on it.
    std::unique_ptr<Node> chain(Node::Kind kind, const char *word, std::unique_ptr<Node> (Parser::*term)())
    {
        // A single term is returned as it is, without a node around it, so an And or Or node has
        // at least two children.
        auto first = (this->*term)();
        if (!first || !isWord(word))
            return first;
        auto n = std::make_unique<Node>();
        n->kind = kind;
        n->kids.push_back(std::move(first));
        while (isWord(word)) {
            if (!advance())
                return nullptr;
            auto next = (this->*term)();
            if (!next)
                return nullptr;
            n->kids.push_back(std::move(next));
        }
        return n;
    }

    // The terms of an OR are AND chains, which makes AND bind tighter: "a = 1 or b = 2 and c = 3"
    // becomes Or(a = 1, And(b = 2, c = 3)).
    std::unique_ptr<Node> parseOr() { return chain(Node::Or, "or", &Parser::parseAnd); }

    std::unique_ptr<Node> parseAnd() { return chain(Node::And, "and", &Parser::parseNot); }

    // Every nesting (a bracket, a NOT, a function's argument) is a call
    // deeper: past this depth the text is refused before the stack runs out,
    // and so are the evaluation and the destruction of the tree, which
    // recurse as deep.
    static constexpr int MaxDepth = 100;

    // Counts one nesting for as long as it lives.
    class Deeper {
    public:
        // Tied to scope so that every early return gives the level back. It has to be a named
        // local: an unnamed temporary would be gone before the nested calls are made.
        explicit Deeper(int &depth) : depth_(depth) { ++depth_; }
        ~Deeper() { --depth_; }
        Deeper(const Deeper &) = delete;
        Deeper &operator=(const Deeper &) = delete;

    private:
        int &depth_;
    };

    // Called right after a Deeper is created, so the level being entered is already counted. Level
    // 100 is still accepted and level 101 refused. A plain "a = 1" reaches level 2, one for
    // parseNot and one for its operand.
    bool tooDeep()
    {
        if (depth_ <= MaxDepth)
            return false;
        *error_ = QStringLiteral("Filter nested too deeply (more than %1 levels of brackets, NOT or functions)")
                      .arg(MaxDepth);
        return true;
    }

    // Every bracket and every NOT passes through here again, which is why the depth is counted at
    // this point. NOT covers one predicate only: "not a = 1 and b = 2" is And(Not(a = 1), b = 2).
    std::unique_ptr<Node> parseNot()
    {
        const Deeper deeper(depth_);
        if (tooDeep())
            return nullptr;
        if (isWord("not")) {
            if (!advance())
                return nullptr;
            auto inner = parseNot();
            if (!inner)
                return nullptr;
            auto n = std::make_unique<Node>();
            n->kind = Node::Not;
            n->kids.push_back(std::move(inner));
            return n;
        }
        return parsePredicate();
    }

    // Parses a bracketed condition or one test on an operand. An opening bracket here always holds
    // a whole condition, never a lone operand, and an operand must be followed by a comparison
    // operator, IS, LIKE or IN.
    std::unique_ptr<Node> parsePredicate()
    {
        if (tok_.type == Token::LParen) {
            if (!advance())
                return nullptr;
            auto inner = parseOr();
            if (!inner)
                return nullptr;
            if (tok_.type != Token::RParen) {
                *error_ = QStringLiteral("Missing ) in filter");
                return nullptr;
            }
            if (!advance())
                return nullptr;
            // The bracket leaves no node of its own; the shape of the tree already keeps the
            // grouping.
            return inner;
        }
        auto left = parseOperand();
        if (!left)
            return nullptr;
        if (tok_.type == Token::Op) {
            const QString op = tok_.text;
            if (!advance())
                return nullptr;
            auto right = parseOperand();
            if (!right)
                return nullptr;
            auto n = binary(Node::Compare, std::move(left), std::move(right));
            n->op = op;
            return n;
        }
        bool negate = false;
        if (isWord("is")) {
            if (!advance())
                return nullptr;
            if (isWord("not")) {
                negate = true;
                if (!advance())
                    return nullptr;
            }
            if (!isWord("null")) {
                *error_ = QStringLiteral("NULL expected in filter");
                return nullptr;
            }
            if (!advance())
                return nullptr;
            auto n = std::make_unique<Node>();
            n->kind = Node::IsNull;
            n->negate = negate;
            n->kids.push_back(std::move(left));
            return n;
        }
        // This NOT stands after the operand, as in "a not like 'x%'" or "a not in (1, 2)". If
        // neither LIKE nor IN follows, the predicate is refused at the end of the method.
        if (isWord("not")) {
            negate = true;
            if (!advance())
                return nullptr;
        }
        if (isWord("like")) {
            if (!advance())
                return nullptr;
            auto right = parseOperand();
            if (!right)
                return nullptr;
            auto n = binary(Node::Like, std::move(left), std::move(right));
            n->negate = negate;
            return n;
        }
        if (isWord("in")) {
            if (!advance())
                return nullptr;
            if (tok_.type != Token::LParen) {
                *error_ = QStringLiteral("( expected in filter");
                return nullptr;
            }
            auto n = std::make_unique<Node>();
            n->kind = Node::In;
            n->negate = negate;
            n->kids.push_back(std::move(left));
            // Each pass first steps over the opening bracket or the comma, then reads an item. At
            // least one item is therefore required: "in ()" fails on the closing bracket.
            do {
                if (!advance())
                    return nullptr;
                auto item = parseOperand();
                if (!item)
                    return nullptr;
                n->kids.push_back(std::move(item));
            } while (tok_.type == Token::Comma);
            if (tok_.type != Token::RParen) {
                *error_ = QStringLiteral("Missing ) in filter");
                return nullptr;
            }
            if (!advance())
                return nullptr;
            return n;
        }
        *error_ = QStringLiteral("Comparison expected in filter");
        return nullptr;
    }

    // The screens' filters hold a few terms; a text of more operands than
    // this is refused before its tree takes the memory and its evaluation the
    // time of a program that no longer answers.
    static constexpr int MaxOperands = 200000;

    // Parses a field, a literal or a function call. Operands that are themselves function
    // arguments are read by the same method, so UPPER(TRIM(Name)) takes three levels of depth and
    // three of the operand count.
    std::unique_ptr<Node> parseOperand()
    {
        const Deeper deeper(depth_);
        if (tooDeep())
            return nullptr;
        // Counts over the whole text and never goes down, unlike depth_: a flat list of values is
        // as costly in memory as a nested one.
        if (++operands_ > MaxOperands) {
            *error_ = QStringLiteral("Filter too long (more than %1 fields and values)").arg(MaxOperands);
            return nullptr;
        }
        auto n = std::make_unique<Node>();
        switch (tok_.type) {
        case Token::String:
            n->kind = Node::Literal;
            n->value = tok_.text;
            break;
        case Token::Number:
            n->kind = Node::NumberLiteral;
            // Kept as text, not as a double, so that a decimal literal can reach a money field
            // without passing through floating point.
            n->value = tok_.text;
            break;
        case Token::Ident: {
            // Only unquoted words get here, so 'TRUE' in quotes stays a string.
            const QString word = tok_.text.toUpper();
            if (word == u"NULL") {
                // The value stays invalid on purpose: that is a null to the evaluation.
                n->kind = Node::Literal;
            } else if (word == u"TRUE" || word == u"FALSE") {
                n->kind = Node::Literal;
                n->value = word == u"TRUE";
            } else if (word == u"UPPER" || word == u"LOWER" || word == u"TRIM") {
                if (!advance())
                    return nullptr;
                // The token after the word decides between a function and a field. In the field
                // case that token has already been read, so the return must skip the advance at
                // the end of the method, which would lose it.
                if (tok_.type != Token::LParen) {
                    n->kind = Node::FieldRef; // a field that happens to be named so
                    n->name = word;
                    return n;
                }
                if (!advance())
                    return nullptr;
                auto inner = parseOperand();
                if (!inner)
                    return nullptr;
                if (tok_.type != Token::RParen) {
                    *error_ = QStringLiteral("Missing ) in filter");
                    return nullptr;
                }
                n->kind = Node::Func;
                n->op = word;
                n->kids.push_back(std::move(inner));
            } else {
                n->kind = Node::FieldRef;
                n->name = tok_.text;
            }
            break;
        }
        default:
            *error_ = tok_.type == Token::End ? QStringLiteral("Incomplete filter")
                                              : QStringLiteral("Unexpected '%1' in filter").arg(tok_.text);
            return nullptr;
        }
        // Steps over the operand's last token; for a function that is its closing bracket.
        if (!advance())
            return nullptr;
        return n;
    }

    Lexer lex_;
    Token tok_;
    QString *error_ = nullptr;
    int depth_ = 0;
    int operands_ = 0;
};

// An operand's value for the current record with what is needed to compare it. A null field
// pointer marks a literal or a function result, and an invalid value is a null.
struct Operand {
    QVariant value;
    const TField *field = nullptr;
    bool numberText = false; // a number literal, kept as text with "."
};

// The reader is called each time a field node is evaluated; nothing is cached, so a field named
// twice may be read twice for one record.
Operand evalOperand(const Node &n, const FilterExpression::FieldReader &reader)
{
    Operand o;
    switch (n.kind) {
    case Node::FieldRef:
        o.field = reader(n.name, o.value);
        break;
    case Node::Literal:
        o.value = n.value;
        break;
    case Node::NumberLiteral:
        o.value = n.value;
        o.numberText = true;
        break;
    case Node::Func: {
        Operand inner = evalOperand(*n.kids[0], reader);
        // A function of a null is null, not an empty text, so UPPER(Name) IS NULL holds when Name
        // is null.
        if (!inner.value.isValid())
            return o;
        // A field's stored value goes through TextOf because it may not read as its text: a
        // currency is held as ten-thousandths. The result drops the field pointer and is treated
        // as plain text from here on.
        QString text = inner.field ? inner.field->TextOf(inner.value) : inner.value.toString();
        if (n.op == u"UPPER")
            text = text.toUpper();
        else if (n.op == u"LOWER")
            text = text.toLower();
        else
            text = text.trimmed();
        o.value = text;
        break;
    }
    default:
        break;
    }
    return o;
}

// Brings a literal to the kind of the field on the other side.
QVariant literalFor(const TField *field, const Operand &lit)
{
    // Text fields take the literal unchanged, number or not, so the comparison is one of texts:
    // against a string field, 10 sorts before 9.
    if (!field || !lit.value.isValid() || field->DataType() == ftString || field->DataType() == ftMemo)
        return lit.value;
    QVariant in = lit.value;
    if (lit.numberText) {
        QString t = lit.value.toString();
        // The filter always writes a point, while text is converted with the decimal separator in
        // the settings. With a comma set, 1.5 is passed on as "1,5", and a currency field stores
        // that as 15000.
        t.replace(u'.', FormatSettings::global().DecimalSeparator);
        in = t;
    }
    QVariant out;
    // A literal that cannot be converted is no error: it keeps its own value, and if that is a
    // text the comparison falls back to texts.
    return field->Coerce(in, out) ? out : lit.value;
}

QString textOf(const Operand &o)
{
    // The same reason as in evalOperand: the raw variant of a field is its storage form, not what
    // the user reads.
    return o.field ? o.field->TextOf(o.value) : o.value.toString();
}

// Tells whether an operand has to be compared as text. A number literal is also held in a QString,
// hence the check of numberText.
bool isStringish(const Operand &o)
{
    if (o.field)
        return o.field->DataType() == ftString || o.field->DataType() == ftMemo || o.value.typeId() == QMetaType::QString;
    return o.value.typeId() == QMetaType::QString && !o.numberText;
}

// -2 when the two cannot be ordered.
int compareValues(const QVariant &a, const QVariant &b, bool caseInsensitive)
{
    // One text is enough to make it a text comparison, the other value being turned into its
    // string. Case folding applies here only.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString) {
        const int c = a.toString().compare(b.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const QPartialOrdering o = QVariant::compare(a, b);
    if (o == QPartialOrdering::Less)
        return -1;
    if (o == QPartialOrdering::Greater)
        return 1;
    if (o == QPartialOrdering::Equivalent)
        return 0;
    // Reached when QVariant finds no order between the two, as with types it cannot compare.
    return -2;
}

// Translates the LIKE pattern into a regular expression that must cover the whole text: 'A_C%'
// becomes "A.C.*", which matches ABC and ABCD but not XABC. Everything but % and _ is escaped and
// stands for itself. The dot option lets both wildcards match line breaks, which memos may
// contain. The expression is built anew on each call.
bool likeMatch(const QString &text, const QString &pattern, bool caseInsensitive)
{
    QString rx;
    for (QChar c : pattern) {
        if (c == u'%')
            rx += QStringLiteral(".*");
        else if (c == u'_')
            rx += u'.';
        else
            rx += QRegularExpression::escape(QString(c));
    }
    QRegularExpression re(QRegularExpression::anchoredPattern(rx),
                          (caseInsensitive ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption)
                              | QRegularExpression::DotMatchesEverythingOption);
    return re.match(text).hasMatch();
}

// Applies one operator in four steps: nulls, partial match, bringing both sides to a common kind,
// then ordering. The order matters, since the later steps take both values to be valid.
bool evalCompare(const QString &op, Operand a, Operand b, unsigned options)
{
    const bool ci = options & foCaseInsensitive;
    // Nulls follow two-valued logic, not that of SQL: null = null is true, null <> 5 is true, and
    // every ordering test with a null is false, even null <= null.
    if (!a.value.isValid() || !b.value.isValid()) {
        const bool bothNull = !a.value.isValid() && !b.value.isValid();
        if (op == u"=")
            return bothNull;
        if (op == u"<>")
            return !bothNull;
        return false;
    }
    // Partial compare: 'ABC*' matches texts that begin with ABC.
    if ((op == u"=" || op == u"<>") && !(options & foNoPartialCompare)) {
        const Operand *lit = nullptr;
        const Operand *other = nullptr;
        // The right side is tried first, so in UPPER(Name) = 'AB*' the pattern is 'AB*' and not
        // the function's result, which has no field either.
        if (!b.field && b.value.typeId() == QMetaType::QString && !b.numberText) {
            lit = &b;
            other = &a;
        } else if (!a.field && a.value.typeId() == QMetaType::QString && !a.numberText) {
            lit = &a;
            other = &b;
        }
        if (lit) {
            const QString pattern = lit->value.toString();
            if (pattern.endsWith(u'*')) {
                // Works on the text of the other side, so an integer field holding 1234 matches
                // '12*'. The pattern '*' alone matches any value that is not null.
                const bool hit = textOf(*other).startsWith(pattern.chopped(1), ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
                return op == u"=" ? hit : !hit;
            }
        }
    }
    // With one field involved, the other side is brought to that field's kind. With two fields, or
    // none, the values are compared as they are unless one of them is text, and then both become
    // texts.
    QVariant va = a.value;
    QVariant vb = b.value;
    if (a.field && !b.field)
        vb = literalFor(a.field, b);
    else if (b.field && !a.field)
        va = literalFor(b.field, a);
    else if (isStringish(a) || isStringish(b)) {
        va = textOf(a);
        vb = textOf(b);
    }
    // Without a field to give the kind, number literals become doubles here. Left as texts, 10 > 9
    // would be false because "1" sorts before "9".
    if (a.numberText && !b.field)
        va = a.value.toString().toDouble();
    if (b.numberText && !a.field)
        vb = b.value.toString().toDouble();
    const int c = compareValues(va, vb, ci);
    // Values without an order count as different: "<>" holds, and the other operators do not.
    if (c == -2)
        return op == u"<>";
    if (op == u"=")
        return c == 0;
    if (op == u"<>")
        return c != 0;
    if (op == u"<")
        return c < 0;
    if (op == u">")
        return c > 0;
    if (op == u"<=")
        return c <= 0;
    // The one operator left is ">=".
    return c >= 0;
}

// Evaluates a condition to plain true or false; there is no "unknown" for nulls. So NOT (Price <
// 5) is true for a null Price, because the inner comparison is false.
bool evalNode(const Node &n, const FilterExpression::FieldReader &reader, unsigned options)
{
    switch (n.kind) {
    case Node::And:
        // Stops at the first false term, as the OR below stops at the first true one; the fields
        // of the remaining terms are then not read.
        for (const auto &k : n.kids)
            if (!evalNode(*k, reader, options))
                return false;
        return true;
    case Node::Or:
        for (const auto &k : n.kids)
            if (evalNode(*k, reader, options))
                return true;
        return false;
    case Node::Not:
        return !evalNode(*n.kids[0], reader, options);
    case Node::Compare:
        return evalCompare(n.op, evalOperand(*n.kids[0], reader), evalOperand(*n.kids[1], reader), options);
    case Node::IsNull: {
        const bool isNull = !evalOperand(*n.kids[0], reader).value.isValid();
        return n.negate ? !isNull : isNull;
    }
    case Node::Like: {
        const Operand a = evalOperand(*n.kids[0], reader);
        const Operand b = evalOperand(*n.kids[1], reader);
        // A null matches neither LIKE nor NOT LIKE, whereas NOT (a LIKE b) is true when a is null.
        if (!a.value.isValid() || !b.value.isValid())
            return false;
        const bool hit = likeMatch(textOf(a), textOf(b), options & foCaseInsensitive);
        return n.negate ? !hit : hit;
    }
    case Node::In: {
        const Operand a = evalOperand(*n.kids[0], reader);
        bool hit = false;
        // Items start at 1, since kids[0] is the tested operand. Partial compare is switched off,
        // so 'AB*' in a list means those three characters. Nulls follow the rule for "=": a null
        // is found in a list that contains NULL, and NOT IN is true for it otherwise.
        for (size_t i = 1; i < n.kids.size() && !hit; ++i)
            hit = evalCompare(QStringLiteral("="), a, evalOperand(*n.kids[i], reader), options | foNoPartialCompare);
        return n.negate ? !hit : hit;
    }
    default: {
        // A bare operand: a boolean field or literal.
        const Operand o = evalOperand(n, reader);
        return o.value.isValid() && o.value.toBool();
    }
    }
}

// Seen by their upper-case text: a long chain of terms is looked up in the
// set, not compared with every name found before it.
void collectNames(const Node &n, QStringList &names, QSet<QString> &seen)
{
    // Names differing only in case count as one field, and the first spelling met is kept: "Name =
    // 1 or NAME = 2" yields just Name.
    if (n.kind == Node::FieldRef && !seen.contains(n.name.toUpper())) {
        seen.insert(n.name.toUpper());
        names << n.name;
    }
    for (const auto &k : n.kids)
        collectNames(*k, names, seen);
}

} // namespace

// Defined here because deleting the tree needs the complete Node type.
FilterExpression::~FilterExpression() = default;

// Returns null when the text is refused and writes the reason to error if the caller gave one; on
// success error is left untouched. An empty or blank text is refused as incomplete, so the absence
// of a filter has to be handled before the call.
std::unique_ptr<FilterExpression> FilterExpression::Parse(const QString &text, QString *error)
{
    QString err;
    // The parser always gets a local string, as it writes its errors without checking the pointer.
    Parser parser(text);
    auto root = parser.parse(&err);
    if (!root) {
        if (error)
            *error = err;
        return nullptr;
    }
    std::unique_ptr<FilterExpression> e(new FilterExpression);
    e->root_ = std::move(root);
    return e;
}

// Lists the fields in the order they first appear in the text, function arguments included.
QStringList FilterExpression::FieldNames() const
{
    QStringList names;
    QSet<QString> seen;
    if (root_)
        collectNames(*root_, names, seen);
    return names;
}

// Changes nothing in the expression; what differs between records comes through reader alone. An
// expression without a tree accepts every record.
bool FilterExpression::Evaluate(const FieldReader &reader, unsigned options) const
{
    return root_ ? evalNode(*root_, reader, options) : true;
}
