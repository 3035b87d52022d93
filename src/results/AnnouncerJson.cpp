// The speaker's screen as a JSON answer: arrivals, those coming and one bib's passes.
#include "results/AnnouncerJson.h"

#include <cstdio>

#include "base/Json.h"
#include "results/Announcer.h"

namespace {

void AppendField(std::string& out, const char* name, std::string_view cp1252) {
    out += '"';
    out += name;
    out += "\":";
    AppendCp1252JsonString(out, cp1252);
    out += ',';
}

void AppendNumber(std::string& out, const char* name, std::int64_t value) {
    out += '"';
    out += name;
    out += "\":";
    out += std::to_string(value);
    out += ',';
}

void AppendDistance(std::string& out, double km) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", km);
    out += "\"distance\":";
    out += km > 0 ? text : "null";
    out += ',';
}

// Who the competitor is; the object stays open for what follows.
void OpenCompetitor(std::string& out, const CAnnouncerCompetitor& who) {
    out += '{';
    AppendField(out, "race", who.race);
    AppendNumber(out, "bib", who.bib);
    AppendField(out, "lastName", who.lastName);
    AppendField(out, "firstName", who.firstName);
    AppendField(out, "team", who.team);
    AppendField(out, "nation", who.nation);
    AppendField(out, "sex", who.sex);
    AppendField(out, "category", who.category);
}

// What a pass tells; the object stays open.
void OpenPass(std::string& out, const CAnnouncerPass& pass) {
    out += '{';
    AppendField(out, "detector", pass.detector);
    AppendNumber(out, "pass", pass.pass);
    AppendDistance(out, pass.distanceKm);
    AppendField(out, "time", pass.time);
    AppendField(out, "overall", pass.overallRank);
    AppendField(out, "sexRank", pass.sexRank);
    AppendField(out, "categoryRank", pass.categoryRank);
    AppendField(out, "toFirst", pass.toFirst);
    AppendField(out, "toPrevious", pass.toPrevious);
}

// Ends an object whose last member left its comma.
void Close(std::string& out) {
    out.back() = '}';
}

void DropTrailingComma(std::string& out) {
    if (out.back() == ',') {
        out.pop_back();
    }
}

void AppendArrivals(std::string& out, const CAnnouncer& announcer, std::int64_t nowMs, size_t count) {
    out += "\"arrivals\":[";
    for (const CAnnouncerCompetitor* who : announcer.NewestArrivals(count)) {
        const CAnnouncerPass& finish = *who->Finish();
        OpenCompetitor(out, *who);
        out += "\"finish\":";
        OpenPass(out, finish);
        Close(out);
        out += ',';
        AppendNumber(out, "agoMs", nowMs - finish.seenMs);
        Close(out);
        out += ',';
    }
    DropTrailingComma(out);
    out += "],";
}

void AppendComing(std::string& out, const CAnnouncer& announcer, std::int64_t nowMs, size_t count) {
    out += "\"coming\":[";
    for (const CComingNext& next : announcer.ComingNext(nowMs, count)) {
        OpenCompetitor(out, *next.who);
        out += "\"last\":";
        OpenPass(out, *next.last);
        Close(out);
        out += ',';
        AppendNumber(out, "sinceMs", nowMs - next.last->seenMs);
        out += "\"dueInMs\":";
        out += next.dueMs ? std::to_string(*next.dueMs - nowMs) : "null";
        out += ",\"overdue\":";
        out += next.overdue ? "true" : "false";
        out += "},";
    }
    DropTrailingComma(out);
    out += "],";
}

void AppendBib(std::string& out, const CAnnouncer& announcer, std::int64_t nowMs, std::optional<int> bib) {
    out += "\"bib\":";
    if (!bib) {
        out += "null";
        return;
    }
    out += '[';
    for (const CAnnouncerCompetitor* who : announcer.FindBib(*bib)) {
        OpenCompetitor(out, *who);
        out += "\"passes\":[";
        for (const CAnnouncerPass& pass : who->passes) {
            OpenPass(out, pass);
            AppendNumber(out, "agoMs", nowMs - pass.seenMs);
            out += "\"finish\":";
            out += pass.finish ? "true" : "false";
            out += "},";
        }
        DropTrailingComma(out);
        out += "]},";
    }
    DropTrailingComma(out);
    out += ']';
}

} // namespace

std::string AnnouncerDocument(const CAnnouncer& announcer, std::int64_t nowMs, const CAnnouncerView& view) {
    std::string out = "{\"version\":1,";
    AppendNumber(out, "onCourse", static_cast<std::int64_t>(announcer.OnCourse()));
    AppendArrivals(out, announcer, nowMs, view.arrivals);
    AppendComing(out, announcer, nowMs, view.coming);
    AppendBib(out, announcer, nowMs, view.bib);
    out += '}';
    return out;
}
