/*
 * Resolves a property or class name by walking from an object's own table up through its parents,
 * ignoring case.
 */
#include "platform/dataset/Published.h"

TPropertyTable::TPropertyTable(QString className, const TPropertyTable *parent)
    : className_(std::move(className)), parent_(parent)
{
}

const TPropertyInfo *TPropertyTable::Find(const QString &name) const
{
    // Nearer tables come first, so a class that publishes an inherited name again hides the
    // parent's entry; within one table the first added wins.
    for (const TPropertyTable *t = this; t; t = t->parent_)
        for (const TPropertyInfo &p : t->props_)
            if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
                return &p;
    return nullptr;
}

bool TPropertyTable::InheritsFrom(const QString &className) const
{
    for (const TPropertyTable *t = this; t; t = t->parent_)
        if (t->className_.compare(className, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

const TPropertyTable &TPublishedObject::ClassTable()
{
    // The null parent ends both walks.
    static const TPropertyTable table(QStringLiteral("TObject"), nullptr);
    return table;
}

const TPropertyInfo *uxFindProperty(const TPublishedObject *object, const QString &name)
{
    return object ? object->Published().Find(name) : nullptr;
}
