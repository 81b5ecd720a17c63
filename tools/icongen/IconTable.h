#pragma once
// The icon table: a text file with one icon per line (continued on indented
// lines), each a list of shapes separated by ";".
//
//   colour NAME #rrggbb[aa]        a named colour for the lines below
//   def NAME: shapes               a drawing to reuse with "use"
//   style: shapes | style none     a badge drawn under every icon that follows
//   NAME[@WxH] [soft]: shapes      the icon of the cell NAME, W x H cells big;
//                                  "soft" leaves out outline and shadow
//
// Shapes (pixels of a 128-pixel cell, y down; COL a colour, "clear" cuts):
//   circle cx cy r COL            ring cx cy r w COL        ellipse cx cy rx ry COL
//   box x0 y0 x1 y1 [radius] COL  poly x y x y ... COL      line w x y x y ... COL
//   arc cx cy r from to w COL     ngon cx cy r n turn COL   star cx cy r1 r2 n turn COL
//   glow cx cy r COL              text cx cy h w "TEXT" COL use NAME dx dy scale
//   oval cx cy rx ry turn w COL   (an outline)
// Angles in degrees, clockwise from three o'clock; "turn" rotates the first
// corner from twelve o'clock.

#include <string>
#include <vector>

#include "icongen/Painter.h"

namespace icongen {

struct IconDef {
  std::string name;
  int spanX = 1, spanY = 1;
  bool soft = false;
  Drawing drawing;
  int line = 0;
};

// False with a message naming the line when the table cannot be read.
bool LoadIconTable(const std::string& path, std::vector<IconDef>& icons, std::string& error);
// The same from text in memory; `source` names it in messages.
bool ParseIconTable(const std::string& text, const std::string& source, std::vector<IconDef>& icons,
                    std::string& error);

}  // namespace icongen
