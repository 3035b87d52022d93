// The speaker's screen as a JSON answer: arrivals, those coming and one bib's passes.
#include "results/AnnouncerJson.h"

#include <cmath>
#include <cstdio>

#include "base/JsonWriter.h"
#include "results/Announcer.h"

namespace {

void WriteDistance(CJsonWriter& json, double km) {
    json.Key("distance");
    // A distance the line did not give, or gave as no number JSON has, is none.
    if (!(km > 0) || !std::isfinite(km)) {
        json.Null();
        return;
    }
    char text[32];
    // snprintf returns the length the whole text needs, so a value of 32 or more means it was cut.
    // 42.195 fits, while 1e30 needs 35 characters and is written as null.
    const int length = std::snprintf(text, sizeof text, "%.3f", km);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof text) {
        json.Null();
        return;
    }
    json.Number(std::string_view(text, static_cast<std::size_t>(length)));
}

// Who the competitor is; the object stays open for what follows.
void OpenCompetitor(CJsonWriter& json, const CAnnouncerCompetitor& who) {
    json.StartObject();
    json.Key("race").Cp1252String(who.race);
    json.Key("bib").Int(who.bib);
    json.Key("lastName").Cp1252String(who.lastName);
    json.Key("firstName").Cp1252String(who.firstName);
    json.Key("team").Cp1252String(who.team);
    json.Key("nation").Cp1252String(who.nation);
    json.Key("sex").Cp1252String(who.sex);
    json.Key("category").Cp1252String(who.category);
}

// What a pass tells; the object stays open.
void OpenPass(CJsonWriter& json, const CAnnouncerPass& pass) {
    json.StartObject();
    json.Key("detector").Cp1252String(pass.detector);
    json.Key("pass").Int(pass.pass);
    WriteDistance(json, pass.distanceKm);
    json.Key("time").Cp1252String(pass.time);
    // Ranks go out as text, just as the line gave them, so a missing one is an empty string and
    // not 0.
    json.Key("overall").Cp1252String(pass.overallRank);
    json.Key("sexRank").Cp1252String(pass.sexRank);
    json.Key("categoryRank").Cp1252String(pass.categoryRank);
    json.Key("toFirst").Cp1252String(pass.toFirst);
    json.Key("toPrevious").Cp1252String(pass.toPrevious);
}

void WriteArrivals(CJsonWriter& json, const CAnnouncer& announcer, std::int64_t nowMs, size_t count) {
    json.Key("arrivals").StartArray();
    for (const CAnnouncerCompetitor* who : announcer.NewestArrivals(count)) {
        // Finish() is not null here: CAnnouncer lists an arrival only after storing its finish
        // pass, and that mark is kept when the pass is replaced. `nowMs` must be on the same clock
        // as the ticks given to OnLine, or the ages mean nothing.
        const CAnnouncerPass& finish = *who->Finish();
        OpenCompetitor(json, *who);
        json.Key("finish");
        OpenPass(json, finish);
        json.EndObject();
        json.Key("agoMs").Int(nowMs - finish.seenMs);
        json.EndObject();
    }
    json.EndArray();
}

void WriteComing(CJsonWriter& json, const CAnnouncer& announcer, std::int64_t nowMs, size_t count) {
    json.Key("coming").StartArray();
    for (const CComingNext& next : announcer.ComingNext(nowMs, count)) {
        OpenCompetitor(json, *next.who);
        json.Key("last");
        OpenPass(json, *next.last);
        json.EndObject();
        json.Key("sinceMs").Int(nowMs - next.last->seenMs);
        if (next.dueMs) {
            // This goes below zero once the predicted moment has passed but the competitor is not
            // overdue yet: due at 10300000 and asked at 10400000 gives -100000.
            json.Key("dueInMs").Int(*next.dueMs - nowMs);
        } else {
            // The key is written in both cases, so a reader finds null and not a missing field.
            json.Key("dueInMs").Null();
        }
        json.Key("overdue").Bool(next.overdue);
        json.EndObject();
    }
    json.EndArray();
}

void WriteBib(CJsonWriter& json, const CAnnouncer& announcer, std::int64_t nowMs, std::optional<int> bib) {
    json.Key("bib");
    // Null means that no bib was asked for; a bib that no competitor has gives an empty array.
    if (!bib) {
        json.Null();
        return;
    }
    json.StartArray();
    for (const CAnnouncerCompetitor* who : announcer.FindBib(*bib)) {
        OpenCompetitor(json, *who);
        json.Key("passes").StartArray();
        for (const CAnnouncerPass& pass : who->passes) {
            // The pass object is left open here so that its age and finish mark go inside it,
            // while WriteArrivals and WriteComing close it first and put the age on the
            // competitor.
            OpenPass(json, pass);
            json.Key("agoMs").Int(nowMs - pass.seenMs);
            json.Key("finish").Bool(pass.finish);
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
}

} // namespace

// One `nowMs` serves all three lists, so their ages and due times agree with each other.
std::string AnnouncerDocument(const CAnnouncer& announcer, std::int64_t nowMs, const CAnnouncerView& view) {
    CJsonWriter json(4096);
    json.StartObject();
    json.Key("version").Int(1);
    // This counts everyone on the course, while the list of those coming is cut to `view.coming`
    // entries.
    json.Key("onCourse").Uint(announcer.OnCourse());
    WriteArrivals(json, announcer, nowMs, view.arrivals);
    WriteComing(json, announcer, nowMs, view.coming);
    WriteBib(json, announcer, nowMs, view.bib);
    json.EndObject();
    return json.Take();
}
