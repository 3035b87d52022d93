// Names, teams and towns of each nation for the generated race meeting.
#include "feed/FeedNames.h"

namespace {

// Holds constant pools of first names, last names, teams and towns and hands them out as one
// read-only table of nations. Each nation has five arrays, one row of kNations ties them together
// as spans, and FeedNations gives callers a view of those rows. Nothing is built or copied at run
// time, so there is no set-up call and no state that changes. Accented letters are written as
// Windows-1252 bytes in hex escapes, which keeps the strings independent of the source file's
// encoding. Some strings are therefore split in two, without a comma between the halves.
constexpr const char* fraMen[] = {"Jean",
                                  "Pierre",
                                  "Nicolas",
                                  "Julien",
                                  "S\xE9"
                                  "bastien",
                                  "J\xE9r\xF4me",
                                  "Fran\xE7ois",
                                  "Mathieu",
                                  "\xC9tienne",
                                  "Lo\xEF"
                                  "c",
                                  "Thomas",
                                  "Beno\xEEt",
                                  "C\xE9"
                                  "dric",
                                  "R\xE9mi",
                                  "Hugo",
                                  "Ga\xEBl"};
// A hex escape takes in every hex digit that follows it. Written in one piece, the fourth name
// would read \xE9a, a value too large for a char, so the literal ends after \xE9 and the compiler
// joins "a" to it. A comma there would instead make two names. "H\xE9l\xE8ne" needs no split,
// because l and n are not hex digits.
constexpr const char* fraWomen[] = {"Marie",
                                    "Camille",
                                    "H\xE9l\xE8ne",
                                    "L\xE9"
                                    "a",
                                    "Chlo\xE9",
                                    "\xC9milie",
                                    "C\xE9line",
                                    "Aur\xE9lie",
                                    "Sophie",
                                    "Ma\xEBlle",
                                    "Ga\xEBlle",
                                    "In\xE8s",
                                    "M\xE9lanie",
                                    "Ana\xEFs",
                                    "Zo\xE9",
                                    "No\xE9mie"};
// \xE8 is followed by v here, which is not a hex digit, so "Lef\xE8vre" stays in one piece. Check
// the letter after each escape when adding a name: a to f, A to F and 0 to 9 need a split.
constexpr const char* fraLast[] = {"Martin",     "Bernard",   "Dubois",    "Lef\xE8vre",  "Moreau",
                                   "Girard",     "Roussel",   "Mercier",   "Lema\xEEtre", "Faure",
                                   "Gauthier",   "B\xE9rard", "Chevalier", "Perrin",      "L\xE9v\xEAque",
                                   "Rivi\xE8re", "Boucher",   "Garnier",   "Fournier",    "S\xE9guin",
                                   "G\xE9rard",  "Lac\xF4te"};
// "Individuel" is an ordinary entry with no flag to set it apart, so code that reads the list sees
// it as a team like the others. Only the French and Belgian lists contain it.
constexpr const char* fraTeams[] = {
    "AC Lyon",   "Stade Rennais Athl\xE9tisme", "US Cr\xE9teil", "ASPTT Grenoble",
    "EA Cergy",  "Entente Sud Lyonnais",        "CA Montreuil",  "Athl\xE9 Saint-\xC9tienne",
    "Individuel"};
// In "Orl\xE9" "ans" the split stops the a from joining the escape; the n after it would have
// ended the number anyway.
constexpr const char* fraCities[] = {"Lyon",
                                     "Grenoble",
                                     "Saint-\xC9tienne",
                                     "Annecy",
                                     "Chamb\xE9ry",
                                     "Valence",
                                     "Besan\xE7on",
                                     "N\xEEmes",
                                     "Orl\xE9"
                                     "ans"};
// First names may recur between nations: C\xE9dric is also in the French and Swiss lists, and
// Jonas in the German one. A first name therefore does not identify a nation.
constexpr const char* belMen[] = {"Wouter",
                                  "Pieter",
                                  "Jens",
                                  "Thibault",
                                  "Maxime",
                                  "C\xE9"
                                  "dric",
                                  "Jonas",
                                  "Arnaud",
                                  "Stijn"};
constexpr const char* belWomen[] = {"Annelies", "Lotte", "\xC9lodie", "Sarah",
                                    "Margaux",  "Eline", "Julie",     "Ana\xEBlle"};
// The last entry is a different spelling from the French "Lef\xE8vre": the b after \xE8 is a hex
// digit, so this one has to be split.
constexpr const char* belLast[] = {"Peeters",
                                   "Janssens",
                                   "Maes",
                                   "Dupont",
                                   "Lambert",
                                   "Claes",
                                   "Goossens",
                                   "Wouters",
                                   "Dumont",
                                   "Renard",
                                   "Verhaegen",
                                   "Lef\xE8"
                                   "bvre"};
constexpr const char* belTeams[] = {"RFC Li\xE8ge Athl\xE9tisme", "AV Lyra", "Excelsior Brussels",
                                    "Olympic Essor", "Individuel"};
constexpr const char* belCities[] = {"Li\xE8ge", "Namur", "Gent", "Leuven", "Mons", "Brugge"};
constexpr const char* itaMen[] = {"Luca",   "Marco",      "Matteo",  "Alessandro",
                                  "Davide", "Niccol\xF2", "Giacomo", "Andrea"};
constexpr const char* itaWomen[] = {"Giulia", "Chiara", "Francesca", "Martina", "Sara", "Elisa", "Benedetta"};
// Last names may contain a space, as "De Luca" does, so a full name cannot be divided reliably at
// its spaces.
constexpr const char* itaLast[] = {"Rossi",  "Russo",   "Ferrari",   "Esposito", "Bianchi",
                                   "Romano", "Colombo", "Ricci",     "Marino",   "Galli",
                                   "Conti",  "De Luca", "Fontan\xE0"};
constexpr const char* itaTeams[] = {"Atletica Bergamo", "CUS Torino", "Atletica Valle d'Aosta",
                                    "Podistica Genovese"};
constexpr const char* itaCities[] = {"Torino", "Milano", "Aosta", "Bergamo", "Genova"};
constexpr const char* deuMen[] = {"Lukas",     "Jonas",  "Felix",    "Maximilian",
                                  "J\xFCrgen", "Tobias", "S\xF6ren", "Bj\xF6rn"};
constexpr const char* deuWomen[] = {"Anna",   "Lena",   "Katrin",  "Jana",
                                    "Sabine", "Hannah", "Johanna", "J\xF6rdis"};
// In "Sch\xE4" "fer" both f and e are hex digits, so an unsplit escape would run on to \xE4fe and
// stop only at r. \xDF at the end of a string needs no split, since the closing quote ends it.
constexpr const char* deuLast[] = {"M\xFCller",
                                   "Schmidt",
                                   "Schneider",
                                   "Fischer",
                                   "Wei\xDF",
                                   "Sch\xE4"
                                   "fer",
                                   "K\xF6hler",
                                   "Hoffmann",
                                   "Gro\xDF",
                                   "B\xE4"
                                   "cker",
                                   "Kr\xFCger"};
constexpr const char* deuTeams[] = {"LG K\xF6ln", "LAC Freiburg", "SC W\xFCrzburg", "TSV M\xFCnchen-Ost"};
constexpr const char* deuCities[] = {"K\xF6ln", "M\xFCnchen", "Freiburg", "W\xFCrzburg", "D\xFCsseldorf"};
constexpr const char* nldMen[] = {"Daan", "Sem", "Bram", "Thijs", "Joris", "Ruud", "Maarten"};
constexpr const char* nldWomen[] = {"Anouk", "Fleur", "Sanne", "Femke", "No\xEBlle", "Maaike"};
// The lower-case prefixes are part of the name. "van den Berg" is one entry of three words, and
// sorting by bytes puts it after "Visser", because lower-case letters follow capitals.
constexpr const char* nldLast[] = {"de Jong", "Jansen", "de Vries", "van den Berg", "Bakker",
                                   "Visser",  "Smit",   "Meijer",   "van Dijk"};
constexpr const char* nldTeams[] = {"AV Eindhoven", "AV Haarlem", "Atletiekvereniging Utrecht"};
constexpr const char* nldCities[] = {"Eindhoven", "Utrecht", "Haarlem", "Amsterdam"};
// One byte stands for each letter, so "Se\xE1n" is four bytes long; in UTF-8 it would be five.
// Text from these lists must be converted before it goes to anything that expects UTF-8.
constexpr const char* irlMen[] = {"Se\xE1n",
                                  "Ciar\xE1n",
                                  "P\xE1"
                                  "draig",
                                  "Eoin",
                                  "Niall",
                                  "Cathal",
                                  "Darragh"};
constexpr const char* irlWomen[] = {"Aoife",
                                    "Siobh\xE1n",
                                    "Niamh",
                                    "Caoimhe",
                                    "R\xF3is\xEDn",
                                    "Sin\xE9"
                                    "ad"};
// The space in "\xD3 Briain" also ends the escape; without it the B would be read as a third hex
// digit. Apostrophes need no escape in a string literal, but they do reach the readers of these
// names.
constexpr const char* irlLast[] = {"Murphy", "Kelly",       "O'Sullivan", "Walsh", "O'Brien",
                                   "Byrne",  "\xD3 Briain", "Ryan",       "Doyle"};
constexpr const char* irlTeams[] = {"Clonliffe Harriers", "Raheny Shamrock AC", "Galway City Harriers"};
constexpr const char* irlCities[] = {"Dublin", "Cork", "Galway", "Limerick"};
constexpr const char* espMen[] = {"Javier", "\xC1lvaro", "Sergio", "Jos\xE9", "\xCD\xF1igo", "Ra\xFAl"};
constexpr const char* espWomen[] = {"Luc\xED"
                                    "a",
                                    "Mar\xED"
                                    "a",
                                    "\xC1ngela",
                                    "Bego\xF1"
                                    "a",
                                    "Nuria",
                                    "In\xE9s"};
// A backslash ends the escape before it, so \xFA\xF1 can stand together in one literal. Only the e
// that follows \xF1 forces the split.
constexpr const char* espLast[] = {"Garc\xED"
                                   "a",
                                   "Fern\xE1ndez",
                                   "L\xF3pez",
                                   "Mart\xEDnez",
                                   "S\xE1nchez",
                                   "P\xE9rez",
                                   "G\xF3mez",
                                   "Mu\xF1oz",
                                   "N\xFA\xF1"
                                   "ez",
                                   "Ib\xE1\xF1"
                                   "ez"};
constexpr const char* espTeams[] = {"Club Atletismo Barcelona", "Atletismo Bilbao", "CA Zaragoza"};
constexpr const char* espCities[] = {"Barcelona", "Bilbao", "Valencia", "Zaragoza", "Pamplona"};
constexpr const char* cheMen[] = {"Reto",
                                  "Urs",
                                  "Lukas",
                                  "Mathias",
                                  "No\xEBl",
                                  "C\xE9"
                                  "dric"};
constexpr const char* cheWomen[] = {"Seraina", "Mirjam", "Anja", "G\xE9raldine", "Fabienne"};
// Like the other arrays, this one takes its length from its initialiser, and the span in kNations
// picks that length up. Adding or removing a name needs no count changed elsewhere.
constexpr const char* cheLast[] = {"Meier",  "Keller", "Brunner", "B\xFCrki", "Z\xFCrcher",
                                   "Rochat", "Favre",  "Gerber",  "Aebischer"};
constexpr const char* cheTeams[] = {"LC Z\xFCrich", "Stade Gen\xE8ve", "CA Fribourg"};
constexpr const char* cheCities[] = {"Z\xFCrich", "Gen\xE8ve", "Fribourg", "Lausanne", "Bern"};
constexpr const char* luxMen[] = {"Yves", "Gilles", "Luc", "Tom"};
// With three first names here and five in luxLast, at most 15 different women's names can be
// formed for this nation, so a large field may repeat some.
constexpr const char* luxWomen[] = {"Claudine", "Nathalie", "Tessy"};
constexpr const char* luxLast[] = {"Schmit", "Muller", "Weber", "Wagner", "Thill"};
// The shortest list in the file, with two entries.
constexpr const char* luxTeams[] = {"CA Dudelange", "Celtic Diekirch"};
constexpr const char* luxCities[] = {"Luxembourg", "Esch-sur-Alzette", "Diekirch"};
constexpr const char* gbrMen[] = {"James", "Oliver", "Harry", "George", "Callum"};
constexpr const char* gbrWomen[] = {"Emily", "Charlotte", "Grace", "Eleanor"};
constexpr const char* gbrLast[] = {"Smith", "Jones", "Taylor", "Brown", "Wilson", "Evans"};
constexpr const char* gbrTeams[] = {"Serpentine RC", "Belgrave Harriers", "Edinburgh AC"};
constexpr const char* gbrCities[] = {"London", "Leeds", "Edinburgh", "Bristol"};

// Each row follows the member order of FeedNation. The five lists have the same type, so swapping
// two of them, or leaving out the last one, which gives an empty span, still compiles. The weights
// are relative but add up to 100 at present, so FRA's 40 is 40 percent; a new nation of weight 10
// would lower that to 40 of 110, about 36 percent. The spans only point at the arrays above, which
// must stay at namespace scope to outlive every use.
constexpr FeedNation kNations[] = {
    {"FRA", 40, fraMen, fraWomen, fraLast, fraTeams, fraCities},
    {"BEL", 12, belMen, belWomen, belLast, belTeams, belCities},
    {"ITA", 8, itaMen, itaWomen, itaLast, itaTeams, itaCities},
    {"DEU", 8, deuMen, deuWomen, deuLast, deuTeams, deuCities},
    {"NLD", 7, nldMen, nldWomen, nldLast, nldTeams, nldCities},
    {"IRL", 6, irlMen, irlWomen, irlLast, irlTeams, irlCities},
    {"ESP", 6, espMen, espWomen, espLast, espTeams, espCities},
    {"CHE", 5, cheMen, cheWomen, cheLast, cheTeams, cheCities},
    {"LUX", 3, luxMen, luxWomen, luxLast, luxTeams, luxCities},
    {"GBR", 5, gbrMen, gbrWomen, gbrLast, gbrTeams, gbrCities},
};

} // namespace

// The array converts to a span of its ten rows without copying them. The rows, lists and strings
// all have static storage, so the result stays valid for the whole run and callers have nothing to
// free. Being constexpr, the table is ready even during the start-up of other static objects.
std::span<const FeedNation> FeedNations() {
    return kNations;
}
