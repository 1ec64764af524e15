/*
 * Fills in the program's fixed Brazilian regional settings and holds the one shared instance. The
 * constructor goes through forceProgramValues(), which is what fills the month and day name lists.
 */
#include "platform/text/FormatSettings.h"

FormatSettings::FormatSettings()
{
    forceProgramValues();
}

void FormatSettings::forceProgramValues()
{
    DateSeparator = u'/';
    TimeSeparator = u':';
    // These masks write the month as mm and the minutes as nn; Qt's own formats use MM and mm, so
    // the masks cannot be given to QDateTime::toString() as they stand.
    ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    LongDateFormat = QStringLiteral("dddd, d' de 'mmmm' de 'yyyy");
    ShortTimeFormat = QStringLiteral("hh:nn");
    LongTimeFormat = QStringLiteral("hh:nn:ss");
    TimeAMString = QStringLiteral("AM");
    TimePMString = QStringLiteral("PM");
    DecimalSeparator = u',';
    ThousandSeparator = u'.';
    CurrencyString = QStringLiteral("R$");
    ShortMonthNames = {QStringLiteral("jan"), QStringLiteral("fev"), QStringLiteral("mar"), QStringLiteral("abr"), QStringLiteral("mai"), QStringLiteral("jun"),
                       QStringLiteral("jul"), QStringLiteral("ago"), QStringLiteral("set"), QStringLiteral("out"), QStringLiteral("nov"), QStringLiteral("dez")};
    LongMonthNames = {QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("março"),
                      QStringLiteral("abril"), QStringLiteral("maio"), QStringLiteral("junho"),
                      QStringLiteral("julho"), QStringLiteral("agosto"), QStringLiteral("setembro"),
                      QStringLiteral("outubro"), QStringLiteral("novembro"), QStringLiteral("dezembro")};
    // Sunday is entry 0, while QDate::dayOfWeek() runs from 1 for Monday to 7 for Sunday, so the
    // index is dayOfWeek() % 7.
    ShortDayNames = {QStringLiteral("dom"), QStringLiteral("seg"), QStringLiteral("ter"), QStringLiteral("qua"), QStringLiteral("qui"), QStringLiteral("sex"), QStringLiteral("sáb")};
    LongDayNames = {QStringLiteral("domingo"), QStringLiteral("segunda-feira"), QStringLiteral("terça-feira"),
                    QStringLiteral("quarta-feira"), QStringLiteral("quinta-feira"), QStringLiteral("sexta-feira"),
                    QStringLiteral("sábado")};
    TwoDigitYearCenturyWindow = 50;
}

// Created on the first call. The reference is to the shared object, so a change made through it
// reaches later readers.
FormatSettings &FormatSettings::global()
{
    static FormatSettings settings;
    return settings;
}
