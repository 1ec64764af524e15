#pragma once
// The filter text of a dataset, as the screens write it:
//   TipoBeneficiario <> 'J'
//   CNPJ = '0123*' and Nome = 'MARIA*'
//   (Valor >= 100.5 or Upper(Nome) like 'JO%') and not Codigo is null
// Comparisons = <> < > <= >=, LIKE with % and _, IS [NOT] NULL, IN (...);
// AND, OR, NOT and brackets; operands are field names (plain or [in brackets]),
// quoted texts ('' is a quote), numbers with "." as the point, TRUE, FALSE,
// NULL, and UPPER(), LOWER(), TRIM() of an operand. A quoted text compared with
// "=" or "<>" that ends in "*" matches every text that begins with the rest
// (partial compare), unless foNoPartialCompare is set. A literal compared with
// a field is first turned into that field's kind.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class TField;

enum TFilterOption : unsigned { foCaseInsensitive = 1, foNoPartialCompare = 2 };

class FilterExpression {
public:
    struct Node;
    ~FilterExpression();

    // The parsed expression; nullptr and the reason in *error when the text is malformed.
    static std::unique_ptr<FilterExpression> Parse(const QString &text, QString *error);

    // Field names the expression reads.
    QStringList FieldNames() const;

    // Reads a field of the record being tested: its value, and the field for
    // conversions (nullptr when the dataset has none of that name).
    using FieldReader = std::function<const TField *(const QString &name, QVariant &value)>;
    bool Evaluate(const FieldReader &reader, unsigned options) const;

private:
    FilterExpression() = default;
    std::unique_ptr<Node> root_;
};
