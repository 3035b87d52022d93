/*
 * Defines constant pairs of strings, one string per language, and no code that runs. The dialogs
 * hand such pairs to UiText to get the text to show. Being inline, a constant exists once in the
 * program however many files include it; being constexpr, it is ready before any start-up code
 * runs. Accented letters are hex escapes of one byte each, so the texts don't depend on the
 * encoding an editor saves with. Some tips state a range or quote another label, and have to
 * change along with it.
 */
#pragma once

#include "base/Language.h"

// The display settings dialog's texts, French first (Windows-1252).
namespace ConfigTexts {

// \xE9 is e acute and \xE8 e grave. Typed directly in a UTF-8 source, such a letter would become
// two bytes and show as two wrong characters.
inline constexpr TextPair kTitle{"Configuration affichage des r\xE9sultats (2\xE8me moniteur)",
                                 "Settings for results display (second monitor)"};
// The string is cut after \xE9 because a hex escape takes in as many hex digits as follow. Uncut,
// the c of "cran" would be read as part of the number, giving \xE9c, which doesn't fit a char. The
// same cut is needed before a to f and before digits; "r\xE9sultats" needs none, as s is no hex
// digit.
inline constexpr TextPair kHint{"Double cliquez sur l'\xE9"
                                "cran d'affichage pour afficher ce panneau de contr\xF4le",
                                "Double click the display panel to display this control panel"};
inline constexpr TextPair kHelpTip{"Aide...", "Help..."};
inline constexpr TextPair kGlobal{" Global ", " Global "};
inline constexpr TextPair kLines{"Nombre de lignes :", "Number of lines:"};
inline constexpr TextPair kFont{"Police:", "Font:"};
inline constexpr TextPair kScaleText{"Textes \xE0 la hauteur des lignes", "Texts follow the line height"};
inline constexpr TextPair kStaleMark{"Signaler les r\xE9sultats anciens", "Mark stale results"};
inline constexpr TextPair kSpectatorCode{"Code QR des r\xE9sultats pour les t\xE9l\xE9phones",
                                         "QR code to the results for phones"};
// /live is the path the web display dialog lists for its spectators' page; a change of path has to
// reach this text too.
inline constexpr TextPair kSpectatorCodeTip{
    "Un code QR vers la page des spectateurs (/live), avec \xAB R\xE9sultats sur votre t\xE9l\xE9phone "
    "\xBB,\n"
    "dans la bande sponsor ou le coin inf\xE9rieur droit, tant que l'affichage web est actif.",
    "A QR code to the spectators' page (/live), with \"Results on your phone\",\n"
    "in the sponsor band or the bottom right corner, while the web display is on."};
inline constexpr TextPair kStaleMinutes{"Silence (min) :", "Silence (min):"};
inline constexpr TextPair kTextMargin{"Marge (px) :", "Margin (px):"};
inline constexpr TextPair kSponsor{" Espace Sponsor ", " Sponsor Line "};
inline constexpr TextPair kSponsorHeight{"Hauteur :", "Height:"};
inline constexpr TextPair kImage{"Image...", "Image..."};
inline constexpr TextPair kSponsorPosition{"Position :", "Position :"};
inline constexpr TextPair kTop{"Haut", "Top"};
inline constexpr TextPair kBottom{"Bas", "Bottom"};
inline constexpr TextPair kClear{"Effacer", "Clear"};
inline constexpr TextPair kSponsorSeconds{"Secondes par image :", "Seconds per picture:"};
inline constexpr TextPair kLineItems{" El\xE9ments de ligne ", " Line Items "};
// Runs down the columns, left to right, so the index is 3 * column + row: 0 is top left, 4 the
// centre, 5 (3 * 1 + 2) bottom centre and 8 bottom right. Reordering the entries changes which
// position an index names.
inline constexpr TextPair kPositions[] = {
    {"Haut Gauche", "Top Left"},   {"Centre Gauche", "Center Left"},   {"Bas Gauche", "Bottom Left"},
    {"Haut Centre", "Top Center"}, {"Centre Centre", "Center Center"}, {"Bas Centre", "Bottom Center"},
    {"Haut Droit", "Top Right"},   {"Centre Droit", "Center Right"},   {"Bas Droit", "Bottom Right"},
};
inline constexpr TextPair kTextSize{"Taille texte :", "Text size:"};
inline constexpr TextPair kText{"Texte :", "Text:"};
// Broken by hand into a narrow column; both languages take seven lines, so they need the same
// height.
inline constexpr TextPair kPositionsNote{"9 positions\nsont\nparam\xE9trables\npar\nligne\nde\nr\xE9sultat",
                                         "9 positions\nmay be\ncustomized\nper\nline\nof\nresults"};
inline constexpr TextPair kKeywords{" Aide - Mots-cl\xE9s disponibles ", " Help - Available keywords "};
inline constexpr TextPair kKeywordPlaceholder{"<Keyword explanation...>", "<Keyword explanation...>"};
inline constexpr TextPair kCopy{"Copier", "Copy"};
inline constexpr TextPair kLoad{"Charger...", "Load..."};
inline constexpr TextPair kSave{"Enregistrer...", "Save..."};
inline constexpr TextPair kDisplay{"Ecran", "Display"};
inline constexpr TextPair kInformation{"Information", "Information"};
inline constexpr TextPair kDelay{"D\xE9lai d'affichage", "Display delay"};
inline constexpr TextPair kShow{"Afficher", "Show"};
inline constexpr TextPair kFilter{"Filtrer les r\xE9sultats...", "Filter results..."};
inline constexpr TextPair kClearResults{"Effacer\nles r\xE9sultats", "Clear\nresults"};
inline constexpr TextPair kDummyResult{"Ajouter r\xE9sultat\nde r\xE9glage", "Add dummy result\nto test"};
inline constexpr TextPair kClose{"Fermer", "Close"};

inline constexpr TextPair kDisplayTip{"S\xE9lectionner le type d'affichage",
                                      "Select Monitor location and size"};
inline constexpr TextPair kDummyTip{"Ajout d'une ligne de r\xE9sultat\nfictive pour tester le rendu",
                                    "Add a dummy result line\nto test output"};
inline constexpr TextPair kClearResultsTip{"Effacement de la liste des r\xE9sultats",
                                           "Clear / Empty result list"};
// As the text describes it, the reference line is 1080 / 5 = 216 pixels high. Ten lines filling
// the same screen are 108 pixels each, so a text shows at half its set size; five lines on a
// 2160-pixel screen show it at double.
inline constexpr TextPair kScaleTextTip{
    "Les tailles de texte sont celles de 5 lignes sur un \xE9"
    "cran de 1080 pixels,\nmises \xE0 l'\xE9"
    "chelle de la hauteur r\xE9"
    "elle des lignes : la mise en page reste\nlisible quels que soient le nombre de lignes et l'\xE9"
    "cran.",
    "Text sizes are those of 5 lines on a 1080-pixel screen,\nscaled to the actual line height: the layout "
    "stays\n"
    "readable at any number of lines and on any screen."};
// Names two separate causes, a lost link and a silence on a working link. The silence is the
// number of minutes labelled by kStaleMinutes.
inline constexpr TextPair kStaleMarkTip{
    "Une petite marque dans le coin inf\xE9rieur de l'\xE9"
    "cran dit quand le lien avec\nle logiciel de chronom\xE9trage est perdu, ou quand aucune ligne n'est\n"
    "venue depuis plus longtemps que le silence choisi. Les r\xE9sultats restent\naffich\xE9s.",
    "A small mark in the bottom corner of the screen says when the link to\nthe timing software is lost, or "
    "when "
    "no line has come for longer than\nthe silence chosen. The results stay on the screen."};
// The range 1 to 120 is just wording here and checks nothing; keep it equal to the limits of the
// field it explains.
inline constexpr TextPair kStaleMinutesTip{"Minutes sans ligne, connect\xE9, avant que les r\xE9sultats "
                                           "soient\nsignal\xE9s comme anciens (1 \xE0 120) ; "
                                           "l'ic\xF4ne de notification le montre aussi.",
                                           "Minutes without a line, while connected, before the results "
                                           "count\nas stale (1 to 120); the tray icon shows "
                                           "it too."};
// The last clause refers to the option labelled kScaleText: with it on, a margin set to 20 shrinks
// to 10 where the texts are halved.
inline constexpr TextPair kTextMarginTip{
    "Pixels laiss\xE9s libres \xE0 gauche et \xE0 droite des textes dans chaque "
    "bandeau (0 \xE0 200),\npour que dossards et temps ne touchent pas son "
    "bord ; \xE0 l'\xE9"
    "chelle des textes\nquand ils suivent la hauteur des lignes.",
    "Pixels kept free left and right of the texts in each band (0 to 200),\nso "
    "that bibs and times never touch its edge; scaled with the\ntexts when "
    "they follow the line height."};
inline constexpr TextPair kImageTip{"Une ou plusieurs images, montr\xE9"
                                    "es tour \xE0 tour",
                                    "One or more pictures, shown in turn"};
// Quotes the caption in kImage, so renaming that button means editing both languages here.
inline constexpr TextPair kSponsorSecondsTip{
    "Avec plusieurs images (choisies ensemble par Image...), chacune\nest montr\xE9"
    "e ce nombre de secondes (1 \xE0 3600).",
    "With several pictures (chosen together with Image...), each\nis shown for this many seconds (1 to "
    "3600)."};
inline constexpr TextPair kShowTip{"Afficher / Masquer l'\xE9"
                                   "cran",
                                   "Display / Hide Monitor"};

inline constexpr TextPair kImageTitle{"Fichier image Sponsor", "Sponsor image file"};
// Written in the form Qt's file dialogs read: a description, then the patterns in parentheses,
// separated by spaces. The words before the parenthesis can be translated freely, but the patterns
// decide which files are listed.
inline constexpr TextPair kImageFilter{"Images (*.bmp *.jpg)", "Images (*.bmp *.jpg)"};
inline constexpr TextPair kConfigTitle{"Fichier configuration affichage", "Display configuration file"};
inline constexpr TextPair kConfigFilter{"Fichier de configuration (*.mon)", "Configuration file (*.mon)"};
// Ends in a line break and two spaces, so whatever is appended starts indented on a line of its
// own.
inline constexpr TextPair kHelpMissing{"Fichier d'aide non trouv\xE9\n  ", "Help file not found\n  "};

} // namespace ConfigTexts
