#pragma once

// Where the arena's controls go for a client area of CW × CH pixels.
struct ArenaLayout {
    int frameWidth, frameHeight;
    int redScoreLeft, greenScoreLeft, buttonLeft;
    int teleportWidth, teleportHeight, teleportLeft, teleportTop;
    int redPointLeft, greenPointLeft;
};

ArenaLayout arenaLayout(int CW, int CH);
