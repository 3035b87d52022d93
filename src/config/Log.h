#pragma once

#include <string_view>

#include "platform/LocalTime.h"

// The activity log, "Brevane.log" in the log folder. A message is written when its level is not
// above the LogLevel setting; the test comes before any formatting or file access. Each message
// opens, appends to and closes the file, so the log can be read, moved or deleted between
// messages. Failures are silent: the message is lost and the program goes on. Control bytes in a
// message are written as \xHH (\x1B, \x0D), except a final line feed, so that outside text cannot
// forge or hide log lines.

// A printf-style message of at most 4095 characters (longer ones are cut). The format must be the
// program's own text: outside text (from the network, files or the system) goes through
// WriteLogText or as a "%s" argument.
void WriteLog(int level, const char* format, ...) __attribute__((format(gnu_printf, 2, 3)));

// Writes the text as it is, cut to 4095 characters.
void WriteLogText(int level, std::string_view text);

// The level above which messages are dropped (LogLevel); the program's settings keep it up to date.
void SetLogLevel(int level);

// The words of the month names in the time stamps: English until the display window first shows
// the date, the user's from then on.
void SetLogMonthNames(TimeWords words);

// The three level-0 banner lines written at start-up.
void WriteStartBanner();
