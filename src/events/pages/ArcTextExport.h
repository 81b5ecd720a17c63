#pragma once
// Developer HTML exports of the story's words, for a writer checking how the
// message page pages each text: every story entry's intro and outcome as
// the pages the player steps through, each page in its own colour; and two
// writers of the same style for tools.

#include <string>
#include <vector>

// "Out\\ArcText.html": every entry with a name and a title, its intro and
// outcome pages (SplitTextPages) coloured in turn.
void ExportArcText();

// Groups of lines, each group in red, green and blue in turn, every line
// followed by "<br>" (an empty line as "_<br>").
void ExportLineGroups(const std::string& path, const std::vector<std::vector<std::string>>& groups);

// The text cut before each of the given character positions (ascending;
// out-of-range ones ignored) into pieces coloured black, grey, two greens
// and red from the fifth on, every "\n" written as "<br>".
void ExportCutText(const std::string& path, const std::string& text, const std::vector<size_t>& cuts);
