// The images in the polished floor of what stands on its edge: the benches and the advertising
// boards, drawn through the view mirrored in height. Game thread, in a frame of a match.
#pragma once

// With a card, the far reflections and the crowd: the benches that the bench setting shows.
void RENDER_DrawBenchReflections();
// With the far reflections and the crowd: the boards.
void RENDER_DrawBoardReflections();
