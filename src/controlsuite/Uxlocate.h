#pragma once
// Finding a record by a value typed or chosen by the user. The search prefers
// the dataset's own Locate where allowed and scans the records otherwise, and
// leaves the dataset on the found record or where it was.
#include <QString>

class TDataSet;

// A fixed underlying type: a stored kind outside the three (an older file's) is a
// valid value that matches nothing, not undefined behaviour.
enum TuxMatchType : int { uxmtExact = 0, uxmtStart = 1, uxmtAnywhere = 2 };

// Compares a field's text with a value (expected upper-cased already unless case-sensitive).
bool uxMatchText(const QString &fieldText, const QString &value, TuxMatchType matchType, bool caseSensitive);

// Searches from the first record, or from the record after the current one.
// A field the dataset lacks shows "Field <name> not found." and answers false.
bool uxLocateValue(bool fromBeginning, TDataSet *dataSet, const QString &fieldName, bool useLocate, bool caseSensitive,
                   TuxMatchType matchType, const QString &value);

// True at once when the current record already holds the value; otherwise a
// search from the beginning without the dataset's Locate. The match type is an
// enumeration so that a "partial" switch cannot be passed in its place.
bool uxLocateFieldValue(TDataSet *dataSet, const QString &value, const QString &fieldName, bool caseSensitive,
                        TuxMatchType matchType);
