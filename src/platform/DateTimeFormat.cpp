/*
 * Converts between calendar parts and serial date-times: whole days since 1899-12-30 plus the time
 * as a fraction of a day. It also writes such values through picture strings. Decoding always
 * passes through Split, which range-checks and separates day and milliseconds. DateTimeWriter
 * decodes once in its constructor, then walks the picture token by token, recursing into the
 * record's own pictures.
 */
#include "platform/DateTimeFormat.h"

#include "platform/Exception.h"
#include "platform/FormatMessages.h"
#include "platform/MessageText.h"
#include "platform/NumberFormat.h"
#include "platform/Text.h"

#include <cmath>
#include <cstdlib>

namespace orv {
namespace {

constexpr int kMinYear = 1;
constexpr int kMaxYear = 9999;
constexpr long kMsecsPerDay = 86400000;
// Adding this to a serial day gives days since 1970-01-01, and subtracting it goes back. Serial 0,
// 1899-12-30, lies 25569 days before 1970-01-01.
constexpr long kDaysFrom1970To18991230 = -25569;
// Picture texts of the record (ShortDateFormat...) may name each other; deeper
// nesting than this is dropped.
constexpr int kMaxPictureNesting = 2;

// Days from 1970-01-01 in the proleptic Gregorian calendar, and back.
long DaysFromCivil(int year, int month, int day)
{
    // Counts years from March, so a leap day falls last in its year and January and February
    // belong to the year before. 400-year eras of 146097 days keep negative years exact.
    // 1970-01-01 gives year 1969, era 4, year of era 369, day of year 306 and day of era 135080,
    // which sums to 719468 and so returns 0.
    year -= month <= 2;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yearOfEra = year - era * 400;
    const long dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
    int year, month, day;
};

CivilDate CivilFromDays(long days)
{
    // Undoes DaysFromCivil: it finds the era, then the year within it corrected for the 4-, 100-
    // and 400-year leap rules, then the March-based month. January and February move to the next
    // calendar year.
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long dayOfEra = days - era * 146097;
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    return {static_cast<int>(yearOfEra + era * 400 + (month <= 2)), month, day};
}

// Example: SerialDay(1899, 12, 30) is 0 and SerialDay(1900, 1, 1) is 2.
long SerialDay(int year, int month, int day)
{
    return DaysFromCivil(year, month, day) - kDaysFrom1970To18991230;
}

const long kFirstSerialDay = SerialDay(kMinYear, 1, 1);
const long kLastSerialDay = SerialDay(kMaxYear, 12, 31);

// The calendar day and the milliseconds into it.
struct SplitValue {
    long day;
    long msec;
};

SplitValue Split(TDateTime value)
{
    // The day is truncated toward zero and the time comes from the absolute fraction, so -1.25
    // reads as day -1 at 06:00. NaN, infinities and days outside years 1 to 9999 throw with the
    // value in the message.
    const double whole = std::trunc(value);
    if (!std::isfinite(value) || whole < kFirstSerialDay || whole > kLastSerialDay)
        throw Exception(FormatMessage(fmtmsg::DateTimeOutOfRange, {FloatToStr(value)}));
    const double msec = std::nearbyint(std::fabs(value - whole) * kMsecsPerDay);
    SplitValue split{static_cast<long>(whole), static_cast<long>(msec)};
    // Rounding to whole milliseconds can reach a full day for a fraction just under 1; that
    // carries into day + 1 with msec 0.
    if (split.msec >= kMsecsPerDay) {
        split.msec -= kMsecsPerDay;
        ++split.day;
    }
    return split;
}

CivilDate DateOf(TDateTime value)
{
    return CivilFromDays(Split(value).day + kDaysFrom1970To18991230);
}

struct TimeParts {
    int hour, minute, second, msec;
};

TimeParts TimeOf(TDateTime value)
{
    const long msec = Split(value).msec;
    return {static_cast<int>(msec / 3600000), static_cast<int>(msec / 60000 % 60), static_cast<int>(msec / 1000 % 60),
            static_cast<int>(msec % 1000)};
}

std::string Padded(int value, int width)
{
    // Zero-pads to width and never truncates: Padded(7, 2) is "07" and Padded(2024, 2) is "2024".
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, width - digits.size(), '0');
    return digits;
}

std::size_t RunLength(std::string_view picture, std::size_t i)
{
    const char letter = UpperCase(picture.substr(i, 1))[0];
    std::size_t end = i;
    while (end < picture.size() && UpperCase(picture.substr(end, 1))[0] == letter)
        ++end;
    return end - i;
}

bool StartsWithText(std::string_view picture, std::size_t i, std::string_view word)
{
    return SameText(picture.substr(i, word.size()), word);
}

// Writes one value through a picture, recursing into the record's own pictures.
class DateTimeWriter {
public:
    DateTimeWriter(TDateTime value, const TFormatSettings& fs)
        : FSettings(fs), FDate(DateOf(value)), FTime(TimeOf(value)), FDayOfWeek(DayOfWeek(value))
    {
    }

    std::string Write(std::string_view picture)
    {
        Append(picture.empty() ? "c" : picture, 0);
        return FOut;
    }

private:
    void Append(std::string_view picture, int depth)
    {
        // Depth 0 is the caller's picture, and each nested record picture adds one. Anything past
        // depth 2 writes nothing.
        if (depth > kMaxPictureNesting)
            return;
        char lastLetter = '\0';
        for (std::size_t i = 0; i < picture.size();) {
            char token = UpperCase(picture.substr(i, 1))[0];
            if (token >= 'A' && token <= 'Z') {
                // An m run right after an h run means minutes, so "hh:mm" gives minutes and
                // "dd/mm" gives months. lastLetter is local, so nested pictures do not inherit it.
                if (token == 'M' && lastLetter == 'H')
                    token = 'N';
                lastLetter = token;
            }
            i += AppendToken(picture, i, token, depth);
        }
    }

    // Writes the token at i; returns how many characters it took.
    std::size_t AppendToken(std::string_view picture, std::size_t i, char token, int depth)
    {
        const std::size_t count = RunLength(picture, i);
        switch (token) {
        case 'Y':
            // y and yy write the year modulo 100 in two digits, and three or more letters write it
            // in four: 2024 gives "24" or "2024".
            FOut += count <= 2 ? Padded(FDate.year % 100, 2) : Padded(FDate.year, 4);
            return count;
        case 'M':
            AppendMonth(count);
            return count;
        case 'D':
            AppendDay(count, depth);
            return count;
        case 'E':
            FOut += Padded(FDate.year, count == 1 ? 1 : 2);
            return count;
        case 'G':
            FOut += count == 1 ? FSettings.EraName.substr(0, 1) : FSettings.EraName;
            return count;
        case 'H':
            // HourFor looks ahead from the end of the run for an am/pm form, to choose between 24-
            // and 12-hour numbering.
            FOut += Padded(HourFor(picture, i + count), count == 1 ? 1 : 2);
            return count;
        case 'N':
            FOut += Padded(FTime.minute, count == 1 ? 1 : 2);
            return count;
        case 'S':
            FOut += Padded(FTime.second, count == 1 ? 1 : 2);
            return count;
        case 'Z':
            FOut += Padded(FTime.msec, count == 1 ? 1 : 3);
            return count;
        case 'T':
            // t writes the short time picture, and tt or longer writes the long one, one nesting
            // level down.
            Append(count == 1 ? FSettings.ShortTimeFormat : FSettings.LongTimeFormat, depth + 1);
            return count;
        case 'C':
            // A run of c writes the date and time once, however long the run is.
            AppendDateAndTime(depth);
            return count;
        case 'A':
            return AppendAmPm(picture, i);
        case '/':
            AppendSeparator(FSettings.DateSeparator);
            return 1;
        case ':':
            AppendSeparator(FSettings.TimeSeparator);
            return 1;
        case '\'':
        case '"':
            return AppendQuoted(picture, i);
        default:
            FOut += picture[i];
            return 1;
        }
    }

    void AppendMonth(std::size_t count)
    {
        // m and mm give the number padded to 1 or 2 digits, mmm the short name, and four or more
        // letters the long name. The names are indexed from January at 0.
        if (count <= 2)
            FOut += Padded(FDate.month, static_cast<int>(count));
        else
            FOut += (count == 3 ? FSettings.ShortMonthNames : FSettings.LongMonthNames)[FDate.month - 1];
    }

    void AppendDay(std::size_t count, int depth)
    {
        // ddd and dddd name the weekday from FDayOfWeek, where 1 is Sunday, so the name lists
        // start at Sunday. ddddd writes the short date picture, and six or more letters the long
        // one.
        if (count <= 2)
            FOut += Padded(FDate.day, static_cast<int>(count));
        else if (count <= 4)
            FOut += (count == 3 ? FSettings.ShortDayNames : FSettings.LongDayNames)[FDayOfWeek - 1];
        else
            Append(count == 5 ? FSettings.ShortDateFormat : FSettings.LongDateFormat, depth + 1);
    }

    void AppendDateAndTime(int depth)
    {
        Append(FSettings.ShortDateFormat, depth + 1);
        // The time is left out at exact midnight, checked only to the second, so 00:00:00.500
        // prints the date alone.
        if (FTime.hour != 0 || FTime.minute != 0 || FTime.second != 0) {
            FOut += ' ';
            Append(FSettings.LongTimeFormat, depth + 1);
        }
    }

    // "am/pm" and "a/p" keep the letters as written; "ampm" gives the record's strings.
    std::size_t AppendAmPm(std::string_view picture, std::size_t i)
    {
        const bool pm = FTime.hour >= 12;
        if (StartsWithText(picture, i, "am/pm")) {
            // The two letters at i or at i + 3 are copied as written: at 15:00, "AM/PM" gives "PM"
            // and "am/pm" gives "pm".
            FOut += picture.substr(pm ? i + 3 : i, 2);
            return 5;
        }
        if (StartsWithText(picture, i, "a/p")) {
            FOut += picture[pm ? i + 2 : i];
            return 3;
        }
        if (StartsWithText(picture, i, "ampm")) {
            FOut += pm ? FSettings.TimePMString : FSettings.TimeAMString;
            return 4;
        }
        FOut += picture[i];
        return 1;
    }

    std::size_t AppendQuoted(std::string_view picture, std::size_t i)
    {
        // Copies the text up to the next matching quote; an unclosed quote takes the rest of the
        // picture. "'at' h" yields "at" and consumes four characters.
        const std::size_t close = std::min(picture.find(picture[i], i + 1), picture.size());
        FOut += picture.substr(i + 1, close - i - 1);
        return std::min(close + 1, picture.size()) - i;
    }

    void AppendSeparator(char separator)
    {
        if (separator != '\0')
            FOut += separator;
    }

    // The hour on a 12-hour clock when an am/pm token follows before the next hour token.
    int HourFor(std::string_view picture, std::size_t from) const
    {
        // Stops at the next h, so in "h:nn am/pm hh" only the first hour is on a 12-hour clock.
        // Quoted text is skipped, so a quoted "am" does not count.
        for (std::size_t i = from; i < picture.size(); ++i) {
            const char c = picture[i];
            if (c == 'h' || c == 'H')
                break;
            if (c == '\'' || c == '"') {
                i = std::min(picture.find(c, i + 1), picture.size());
            } else if (StartsWithText(picture, i, "am/pm") || StartsWithText(picture, i, "a/p") ||
                       StartsWithText(picture, i, "ampm")) {
                return FTime.hour % 12 == 0 ? 12 : FTime.hour % 12;
            }
        }
        return FTime.hour;
    }

    // A reference, so the writer must not outlive the record; the temporary in FormatDateTime
    // keeps to this.
    const TFormatSettings& FSettings;
    CivilDate FDate;
    TimeParts FTime;
    int FDayOfWeek;
    std::string FOut;
};

} // namespace

bool TryEncodeDate(int year, int month, int day, TDateTime& value)
{
    // The || chain stops before DaysInMonth when the month is bad, since DaysInMonth would throw.
    // value is written only on success: 2024-02-29 passes and 2023-02-29 fails.
    if (year < kMinYear || year > kMaxYear || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    value = static_cast<TDateTime>(SerialDay(year, month, day));
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime value = 0;
    if (!TryEncodeDate(year, month, day, value))
        throw Exception(fmtmsg::DateEncodeError);
    return value;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& value)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        return false;
    // Example: 12:00:00.000 is 43200000 ms, or 0.5 of a day. Since hour 24 is rejected, results
    // stay below 1.
    const long total = ((hour * 60L + minute) * 60L + second) * 1000L + msec;
    value = static_cast<TDateTime>(total) / kMsecsPerDay;
    return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec)
{
    TDateTime value = 0;
    if (!TryEncodeTime(hour, minute, second, msec, value))
        throw Exception(fmtmsg::TimeEncodeError);
    return value;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day)
{
    const CivilDate date = DateOf(value);
    year = date.year;
    month = date.month;
    day = date.day;
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec)
{
    const TimeParts time = TimeOf(value);
    hour = time.hour;
    minute = time.minute;
    second = time.second;
    msec = time.msec;
}

int DayOf(TDateTime value)
{
    return DateOf(value).day;
}
int MonthOf(TDateTime value)
{
    return DateOf(value).month;
}
int YearOf(TDateTime value)
{
    return DateOf(value).year;
}

int DayOfWeek(TDateTime value)
{
    // Serial day 0, 1899-12-30, was a Saturday.
    const long day = Split(value).day;
    // % keeps the sign of a negative day, so the result is shifted back into 0..6. Serial -1 gives
    // 5, hence 6 (Friday), and serial 1 gives 1 (Sunday).
    return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
}

bool IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        throw Exception(FormatMessage(fmtmsg::InvalidMonth, {std::to_string(month)}));
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::string DateToStr(TDateTime value)
{
    return DateToStr(value, ProcessFormatSettings());
}
std::string DateToStr(TDateTime value, const TFormatSettings& fs)
{
    // ddddd is the record's short date picture, tt its long time picture, and c the short date
    // plus any time that is not midnight.
    return FormatDateTime("ddddd", value, fs);
}
std::string TimeToStr(TDateTime value)
{
    return TimeToStr(value, ProcessFormatSettings());
}
std::string TimeToStr(TDateTime value, const TFormatSettings& fs)
{
    return FormatDateTime("tt", value, fs);
}
std::string DateTimeToStr(TDateTime value)
{
    return DateTimeToStr(value, ProcessFormatSettings());
}
std::string DateTimeToStr(TDateTime value, const TFormatSettings& fs)
{
    return FormatDateTime("c", value, fs);
}

std::string FormatDateTime(std::string_view picture, TDateTime value)
{
    return FormatDateTime(picture, value, ProcessFormatSettings());
}

std::string FormatDateTime(std::string_view picture, TDateTime value, const TFormatSettings& fs)
{
    return DateTimeWriter(value, fs).Write(picture);
}

} // namespace orv
