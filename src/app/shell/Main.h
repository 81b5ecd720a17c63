#pragma once
// The application object: making it builds the running game (the Game and
// the new game it starts), deleting it ends that game.

class Main {
 public:
  // Runs init, then becomes the shell's handle on the game.
  Main();
  ~Main();
  Main(const Main&) = delete;
  Main& operator=(const Main&) = delete;

  static Main* Get();

 private:
  void init();
};
