#pragma once

#include <QMetaObject>
#include <QObject>

// A widget's connection to a signal that outlives it (an application-wide
// one: focusChanged, focusWindowChanged), ended by the widget's own
// destructor. Qt ends a connection in QObject's destructor, after QWidget's,
// and QWidget's destructor hides the widget and takes its focus away: the
// signal then reaches a lambda whose object is half destroyed, its members
// and its children already freed. Held as a member of the widget's class,
// this ends the connection before any of that runs.
class LigacaoDoDono {
public:
    LigacaoDoDono() = default;
    LigacaoDoDono(const LigacaoDoDono &) = delete;
    LigacaoDoDono &operator=(const LigacaoDoDono &) = delete;
    ~LigacaoDoDono() { QObject::disconnect(ligacao_); }

    LigacaoDoDono &operator=(QMetaObject::Connection ligacao)
    {
        QObject::disconnect(ligacao_);
        ligacao_ = std::move(ligacao);
        return *this;
    }

private:
    QMetaObject::Connection ligacao_;
};
