#pragma once
// Developer images of the world map under "Out/"; each returns whether its
// files were written.

// "Out/LocMapName.BMP" by terrain and "Out/LocMapSurr.BMP" by island kind;
// nothing while the debug option _VERBOSE (60) is on.
bool ExportSiteMaps();
bool ExportGridImage();
bool ExportHexImage();
