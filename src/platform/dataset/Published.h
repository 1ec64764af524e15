#pragma once
// Published properties by name. The control suite reads optional members of
// datasets, data sources and controls by name so that no unit names another's
// class; each class publishes a small table of named getters and setters, and
// a name the class does not publish reads as the caller's default (nil, false,
// 0 or an empty text), never as an error. Names compare without regard to case.
#include <QString>
#include <any>
#include <functional>
#include <vector>

class TPublishedObject;

struct TPropertyInfo {
    QString Name;
    std::function<std::any(const TPublishedObject &)> Get;
    std::function<void(TPublishedObject &, const std::any &)> Set; // empty = read-only
};

// One class's table: its class name, its parent class's table and its own properties.
class TPropertyTable {
public:
    TPropertyTable(QString className, const TPropertyTable *parent);

    const QString &ClassName() const { return className_; }
    const TPropertyTable *Parent() const { return parent_; }
    const TPropertyInfo *Find(const QString &name) const;
    bool InheritsFrom(const QString &className) const;

    // Adds a property of type T read and written through the object's class C.
    template <class C, class T>
    TPropertyTable &Add(const QString &name, std::function<T(const C &)> get, std::function<void(C &, const T &)> set = {})
    {
        TPropertyInfo info;
        info.Name = name;
        info.Get = [get](const TPublishedObject &o) { return std::any(get(static_cast<const C &>(o))); };
        if (set)
            info.Set = [set](TPublishedObject &o, const std::any &v) {
                if (const T *p = std::any_cast<T>(&v))
                    set(static_cast<C &>(o), *p);
            };
        props_.push_back(std::move(info));
        return *this;
    }

private:
    QString className_;
    const TPropertyTable *parent_;
    std::vector<TPropertyInfo> props_;
};

class TPublishedObject {
public:
    virtual ~TPublishedObject() = default;
    // The class's table; each class with properties of its own overrides both.
    static const TPropertyTable &ClassTable();
    virtual const TPropertyTable &Published() const { return ClassTable(); }
    QString ClassName() const { return Published().ClassName(); }
    bool InheritsFrom(const QString &className) const { return Published().InheritsFrom(className); }
};

// The property, or nullptr when the object is nil or its class does not publish it.
const TPropertyInfo *uxFindProperty(const TPublishedObject *object, const QString &name);

// The value of a published property as T; `def` when absent or of another type.
template <class T>
T PublishedValue(const TPublishedObject *object, const QString &name, T def = T())
{
    const TPropertyInfo *info = uxFindProperty(object, name);
    if (!info)
        return def;
    const std::any v = info->Get(*object);
    if (const T *p = std::any_cast<T>(&v))
        return *p;
    return def;
}

// Sets a published property; false when absent, read-only or of another type.
template <class T>
bool SetPublishedValue(TPublishedObject *object, const QString &name, const T &value)
{
    const TPropertyInfo *info = uxFindProperty(object, name);
    if (!info || !info->Set)
        return false;
    const std::any current = info->Get(*object);
    if (!std::any_cast<T>(&current))
        return false;
    info->Set(*object, std::any(value));
    return true;
}
