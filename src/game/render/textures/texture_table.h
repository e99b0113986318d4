// The arena's textures, made once from each source shape however many parts use it, and chosen by
// the 4-letter names of the parts. Game thread.
#pragma once

struct DTEX_Texture;
struct SHAPE;
struct SHAPEFILE;
struct MODEL;

// The table from source shapes to their textures. It holds at most 200 pairs and drops more; it
// empties itself when the textures are reset, since a shape's address may then come back with a
// different picture behind it.
void TexTable_Add(const SHAPE* shape, DTEX_Texture* texture);
void TexTable_Set(const SHAPE* shape, DTEX_Texture* texture);
// Gives the old shape's entry the texture, or adds the new shape with it.
void TexTable_Replace(const SHAPE* old, const SHAPE* shape, DTEX_Texture* texture);
DTEX_Texture* TexTable_Find(const SHAPE* shape);
// Call before freeing a shape that the table may hold.
void TexTable_Forget(const SHAPE* shape);
int TexTable_Count();

// The texture of a shape by the rules of its name, recorded in the table; null when the texture
// cannot be made.
DTEX_Texture* TEXTURES_Create(SHAPE* shape, const char* name);

// Gives every part of the model the texture of the shape that its tag names, from the primary
// shape file or else the secondary one (either may be null).
void TEXTURES_AssignModel(MODEL* model, const SHAPEFILE* primary, const SHAPEFILE* secondary);

// The same, packing the small opaque and keyed pictures four to a texture on a card, for the
// arena's pieces: a part of a packed picture has its texture coordinates moved into its quarter.
void TEXTURES_AssignModelPacked(MODEL* model, const SHAPEFILE* primary, const SHAPEFILE* secondary);

// The player indicators, in the four players' colours with the software driver, and the shadows.
struct INDICATORTEXTURES {
  DTEX_Texture* indicators[4][5];  // the second index only with the software driver
  DTEX_Texture* playershadow;
  DTEX_Texture* ballshadow;
  DTEX_Texture* achs;  // software only
  DTEX_Texture* tbrs;  // software only
  DTEX_Texture* amsr;  // for one card, away from the playground
};
inline INDICATORTEXTURES g_indicatorTextures;

// Makes them from the common shape file.
void TEXTURES_MakeIndicators(const SHAPEFILE* common);

// The bytes of a texel of the texture that the shape would become: 1 to 4, or 0 for none.
int TEXTURES_BytesPerPixel(const SHAPE* shape);

// The texture unit that binding addresses, on a card with two.
void RENDER_SetTextureStage(int stage);
int RENDER_TextureStage();
