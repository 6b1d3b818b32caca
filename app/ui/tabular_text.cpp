// Shaping numbers with tabular figures through HarfBuzz, for digits that line up.
#include "ui/tabular_text.h"

#include <hb.h>

#include <QByteArray>
#include <QRawFont>
#include <memory>

namespace tessel::app {
namespace {

// Hands HarfBuzz the font table `tag`, copied out of the raw font.
hb_blob_t* fontTable(hb_face_t*, hb_tag_t tag, void* rawFont) {
  // The tag packs four characters with the first in the highest byte, so 0x636D6170 becomes
  // "cmap".
  const char name[5] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag), '\0'};
  auto* table = new QByteArray(static_cast<const QRawFont*>(rawFont)->fontTable(name));
  if (table->isEmpty()) {
    delete table;
    return nullptr;
  }
  // The blob points at the array's bytes without copying them, so the array lives on the heap and
  // is deleted by the callback when HarfBuzz releases the blob.
  return hb_blob_create(table->constData(), static_cast<unsigned>(table->size()), HB_MEMORY_MODE_READONLY, table,
                        [](void* data) { delete static_cast<QByteArray*>(data); });
}

// Makes a HarfBuzz destroy function the deleter of a unique_ptr, so that early returns release the
// objects too.
template <auto destroy>
struct HbFree {
  void operator()(auto* object) const { destroy(object); }
};
using Face = std::unique_ptr<hb_face_t, HbFree<hb_face_destroy>>;
using Font = std::unique_ptr<hb_font_t, HbFree<hb_font_destroy>>;
using Buffer = std::unique_ptr<hb_buffer_t, HbFree<hb_buffer_destroy>>;

}  // namespace

ShapedText shapeTabular(const QFont& font, const QString& text) {
  const QRawFont raw = QRawFont::fromFont(font);
  if (!raw.isValid() || text.isEmpty()) return {};
  // The face keeps a pointer to `raw` and reads tables through it on demand, so `raw` is declared
  // first and outlives it.
  const Face face(hb_face_create_for_tables(fontTable, const_cast<QRawFont*>(&raw), nullptr));
  const unsigned unitsPerEm = hb_face_get_upem(face.get());
  // Without a "cmap" table characters cannot be mapped to glyphs, so the empty result sends the
  // caller to its ordinary drawing.
  if (unitsPerEm == 0 || raw.fontTable("cmap").isEmpty()) return {};
  const Font shaper(hb_font_create(face.get()));
  // Positions come out in font units and are turned into pixels by `scale` below: at 20 pixels and
  // 2000 units per em, an advance of 1100 becomes 11.
  hb_font_set_scale(shaper.get(), int(unitsPerEm), int(unitsPerEm));

  const Buffer buffer(hb_buffer_create());
  hb_buffer_add_utf16(buffer.get(), reinterpret_cast<const uint16_t*>(text.utf16()), int(text.size()), 0,
                      int(text.size()));
  hb_buffer_guess_segment_properties(buffer.get());
  hb_feature_t tabular;
  hb_feature_from_string("tnum", -1, &tabular);
  hb_shape(shaper.get(), buffer.get(), &tabular, 1);

  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
  const qreal scale = raw.pixelSize() / unitsPerEm;
  QList<quint32> indexes;
  QList<QPointF> points;
  qreal x = 0;
  for (unsigned i = 0; i < count; ++i) {
    // After shaping, `codepoint` holds a glyph index, no longer a character.
    indexes.append(infos[i].codepoint);
    // HarfBuzz's y grows upwards and Qt's downwards, hence the minus.
    points.append({x + positions[i].x_offset * scale, -positions[i].y_offset * scale});
    x += positions[i].x_advance * scale;
  }
  ShapedText shaped;
  shaped.glyphs.setRawFont(raw);
  shaped.glyphs.setGlyphIndexes(indexes);
  shaped.glyphs.setPositions(points);
  shaped.width = x;
  return shaped;
}

}  // namespace tessel::app
