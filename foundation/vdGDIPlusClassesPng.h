// The PNG reader under GDI+'s decoding of a stream and the smooth
// controls' picture: a PNG file of the kinds it takes read into the rows of
// a GDI+ bitmap, in the pixel format GDI+'s own decoder gives it. Portable,
// so that the host fuzzes it against an outside decoding of the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Streams.h"

// The eight bytes every PNG file starts with.
bool vdIsPngSignature(const uint8_t* data, size_t size);

// GDI+'s numbers of the pixel formats the reader writes.
constexpr int32_t vdPngFormat24bppRGB = 0x00021808;
constexpr int32_t vdPngFormat32bppARGB = 0x0026200A;

// The picture's size and the layout of its rows.
struct TvdPngLayout {
  int Width = 0;
  int Height = 0;
  int Stride = 0;  // bytes from one row to the next
  int32_t PixelFormat = 0;
};

// Pictures of more pixels are not read.
constexpr uint64_t vdPngMaxPixels = uint64_t(1) << 26;

// Gives exactly count bytes of the file at data, or answers false.
using TvdPngRead = std::function<bool(uint8_t* data, size_t count)>;
// Memory for the rows once the size is known: Stride x Height bytes, or
// nullptr when there is none. The rows are written there, top to bottom,
// and nothing else is.
using TvdPngRows = std::function<uint8_t*(const TvdPngLayout& layout)>;

// Reads a PNG file of 8-bit RGB or RGBA with no transparent colour and no
// stated resolution, in the format GDI+'s own decoder gives it: 24-bit RGB
// (B, G, R in memory, rows padded to 4 bytes) or 32-bit ARGB, not
// premultiplied. False when it is damaged, holds more than vdPngMaxPixels
// pixels, is of any other kind, or finds no memory; the rows' memory may
// then hold anything.
bool vdReadPng(const TvdPngRead& read, TvdPngLayout& layout, const TvdPngRows& rows);

// The file at the stream's position, keeping to the stream's size, read as
// vdReadPng reads it into new memory of Stride x Height bytes. False, with
// rows empty, as vdReadPng; the stream is then anywhere inside the file.
bool vdDecodePng(TStream& stream, TvdPngLayout& layout, std::unique_ptr<uint8_t[]>& rows);
