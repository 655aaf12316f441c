// The seeds of the metafile fuzz targets (fuzz/seeds/fuzz_picture_wmf and
// fuzz_picture_emf), one file for each family of records, made here: each
// is a picture the player draws within the fuzz targets' pixel limit and
// their length limit, and the committed files are the ones made here.
// QICAIXIA_WRITE_SEEDS=1 writes them.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "MetafileWriter.h"
#include "platform/PictureFile.h"
#include "platform/metafile/MetafilePlayer.h"

using namespace metafile_writing;

namespace {

// Seeds are played at this limit, 1 << 16 = 65,536 pixels, the same bound the first test passes to
// PlayMetafile; a seed whose frame works out larger would be refused rather than drawn.
constexpr qint64 kFuzzPixelLimit = 1 << 16;
// Length bound in bytes, checked by the first test; a seed that grows past 4096 bytes fails it
// even if it plays.
constexpr qsizetype kFuzzMaxLength = 4096;

// One seed file: the fuzz target's folder under the seeds directory, the file name within it, and
// the whole metafile as written.
struct Seed
{
    const char *target;
    const char *name;
    QByteArray bytes;
};

// A 2 x 2 bitmap with four palette entries, reused by many records below, either packed or as a
// header with its rows apart; its 8 row bytes are two rows, each padded to four bytes.
const Dib kFourColours{2, 2, 8, 0, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, {}, QByteArray("\x02\x03\0\0\x00\x01\0\0", 8)};

// Seven 2 x 2 bitmaps in different encodings, each drawn once by the WMF and once by the EMF
// bitmap seed; entry 5, the one with a negative second member, is also the source of the alpha
// blend in bitmaps.emf.
QList<Dib> EveryDepth()
{
    return {
        {2, 2, 1, 0, {0x000000, 0xFFFFFF}, {}, QByteArray("\x80\0\0\0\x40\0\0\0", 8)},
        {2, 2, 4, 0, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, {}, QByteArray("\x23\0\0\0\x01\0\0\0", 8)},
        kFourColours,
        {2, 2, 16, 0, {}, {}, QByteArray("\x1F\x00\xFF\x7F\x00\x7C\xE0\x03", 8)},
        {2, 2, 24, 0, {}, {}, QByteArray("\xFF\x00\x00\xFF\xFF\xFF\0\0\x00\x00\xFF\x00\xFF\x00\0\0", 16)},
        {2, -2, 32, 0, {}, {}, QByteArray("\x00\x00\xFF\x80\x00\xFF\x00\x80\xFF\x00\x00\x80\xFF\xFF\xFF\x80", 16)},
        {2, 2, 8, 1, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, {}, QByteArray("\x01\x02\x01\x03\0\0\x01\x00\x01\x01\0\x01", 12)},
    };
}

// ---- WMF ------------------------------------------------------------------------

QList<Seed> WmfSeeds()
{
    // Every seed of this list goes to the fuzz_picture_wmf folder, which SeedPath joins with each
    // file name.
    const char *t = "fuzz_picture_wmf";
    QList<Seed> seeds;

    WmfWriter mapping(QRect(0, 0, 1500, 1200), 1440);
    // The same record that later takes MM_LOMETRIC and MM_ISOTROPIC, given 8 here before any
    // window or viewport extent is set.
    mapping.Record(0x0103, {8});
    mapping.Window(QRect(0, 0, 2000, 1600));
    mapping.Record(0x020E, {80, 100});        // SETVIEWPORTEXT
    mapping.Record(0x020D, {5, 5});           // SETVIEWPORTORG
    mapping.Record(0x020F, {10, 10});         // OFFSETWINDOWORG
    mapping.Record(0x0211, {-2, -2});         // OFFSETVIEWPORTORG
    mapping.Record(0x0410, {3, 2, 3, 2});     // SCALEWINDOWEXT
    mapping.Record(0x0412, {1, 1, 1, 1});     // SCALEVIEWPORTEXT
    // A solid red rectangle under the mapping set up above, drawn before the state is saved, so it
    // shows what the offsets and scales produce.
    mapping.Select(mapping.Brush(0, Rgb(200, 0, 0)));
    mapping.Rectangle(QRect(100, 100, 800, 600));
    // The save and restore bracket the MM_LOMETRIC ellipse, so the restore brings back the mode
    // and extents set above; the ellipse's negative top follows from that mode's y axis growing
    // upwards.
    mapping.Record(0x001E);                   // SAVEDC
    mapping.Record(0x0103, {2});              // MM_LOMETRIC
    mapping.Ellipse(QRect(0, -200, 200, 200));
    // The -1 names the state saved most recently.
    mapping.Record(0x0127, {-1});             // RESTOREDC
    // Switching to isotropic after the restore keeps the extents set earlier but makes the player
    // hold one scale on both axes for the last ellipse.
    mapping.Record(0x0103, {7});              // MM_ISOTROPIC
    mapping.Ellipse(QRect(1000, 100, 500, 500));
    seeds.append({t, "mapping.wmf", mapping.File()});

    // The objects seed: pens, hatched and pattern brushes and a palette in one 100 x 100 picture.
    WmfWriter objects(QRect(0, 0, 100, 100), 96);
    // Pen styles 0 to 6, each made with style % 3 as its second argument and a colour whose red
    // part grows by 30 per style, up to 180.
    for (int style = 0; style <= 6; ++style) {
        const int pen = objects.Pen(style, style % 3, Rgb(style * 30, 0, 100));
        objects.Select(pen);
        // A line record with the count 2 and two points from x = 5 to x = 95 at y = 10 + 10 *
        // style, so style 0 sits at 10 and style 6 at 70, clear of the hatched row at 80.
        objects.Record(0x0325, Fields().S16(2).S16(5).S16(10 + 10 * style).S16(95).S16(10 + 10 * style).bytes);
        // Each pen is deleted once drawn, so the loop holds no more than one of its pens at a
        // time.
        objects.Delete(pen);
    }
    // Hatch styles 0 to 5 as 14-pixel squares at x = hatch * 15, so the last spans 75 to 89 at y
    // 80 to 94, inside the frame.
    for (int hatch = 0; hatch <= 5; ++hatch) {
        const int brush = objects.Brush(2, Rgb(0, 0, 255), hatch);
        objects.Select(brush);
        objects.Rectangle(QRect(hatch * 15, 80, 14, 14));
        objects.Delete(brush);
    }
    // The transparent background applies to all that follows, the pattern brushes included.
    objects.Record(0x0102, {1});  // transparent background
    // A brush object made from the packed four-colour bitmap with 5 and 0 ahead of it, selected at
    // once; its handle is not kept, as nothing names it again.
    objects.Select(objects.Create(0x0142, Fields().U16(5).U16(0).Bytes(kFourColours.Packed()).bytes));
    objects.Rectangle(QRect(0, 0, 30, 30));
    // CREATEPATTERNBRUSH: a Bitmap16 of 8 x 8 at 1 bit, its address, 18 bytes, the rows.
    objects.Select(objects.Create(0x01F9, Fields()
                                              .Words({0, 8, 8, 2})
                                              .U8(1)
                                              .U8(1)
                                              .U32(0)
                                              .Bytes(QByteArray(18, '\0'))
                                              .Bytes(QByteArray("\xAA\0\x55\0\xAA\0\x55\0\xAA\0\x55\0\xAA\0\x55\0", 16))
                                              .bytes));
    // The pattern brush just made fills this ellipse, beside the square filled with the bitmap
    // brush at x 0.
    objects.Ellipse(QRect(30, 0, 30, 30));
    // A palette, chosen, changed and grown; a colour by its index.
    const int palette = objects.Create(0x00F7, Fields().U16(0x300).U16(2).U32(0x0000FF).U32(0x00FF00).bytes);
    // The number Create returned for the palette is the argument here, so the palette must be
    // created before this record names it.
    objects.Record(0x0234, {palette});
    objects.Record(0x0035);
    objects.Record(0x0037, Fields().U16(1).U16(1).U32(0xFF0000).bytes);
    objects.Record(0x0139, {4});
    // The high byte 0x01 of this colour marks a palette index, here 1, in place of red, green and
    // blue.
    objects.Select(objects.Brush(0, 0x01000001));
    objects.Rectangle(QRect(60, 0, 30, 30));
    seeds.append({t, "objects.wmf", objects.File()});

    // The shapes seed: curved figures, a polygon pair under a fill rule, a pixel and an XOR
    // triangle.
    WmfWriter shapes(QRect(0, 0, 100, 100), 96);
    shapes.Select(shapes.Pen(0, 2, Rgb(0, 0, 0)));
    // The black pen and the yellow-orange brush stay selected for every shape that follows.
    shapes.Select(shapes.Brush(0, Rgb(255, 200, 0)));
    shapes.Record(0x061C, {40, 40, 30, 30, 0, 0});                  // ROUNDRECT
    shapes.Record(0x0817, {50, 90, 10, 50, 60, 100, 0, 40});       // ARC
    shapes.Record(0x081A, {60, 0, 0, 60, 100, 60, 40, 0});         // PIE
    shapes.Record(0x0830, {70, 40, 70, 100, 100, 100, 40, 40});    // CHORD
    shapes.Record(0x0106, {2});                                    // WINDING
    // Two polygons of three points each: the count 2, the counts 3 and 3, then six points; the
    // second triangle lies inside the first, so the WINDING mode set just before decides whether
    // the overlap is filled.
    shapes.Record(0x0538, Fields().Words({2, 3, 3, 50, 50, 90, 50, 70, 90, 55, 55, 85, 55, 70, 80}).bytes);
    shapes.Record(0x0214, {5, 5});
    shapes.Record(0x0213, {95, 95});
    // A red colour first, then the single point 50, 50.
    shapes.Record(0x041F, Fields().U32(Rgb(255, 0, 0)).Words({50, 50}).bytes);
    shapes.Record(0x0104, {7});                                    // R2_XORPEN
    // Drawn last and across the whole frame, so under the XOR mode it mixes with the shapes before
    // it instead of covering them.
    shapes.Polygon({{0, 0}, {100, 0}, {50, 100}});
    seeds.append({t, "shapes.wmf", shapes.File()});

    // The text seed, 200 x 100: alignment, colours, a Big5 font and a symbol font.
    WmfWriter text(QRect(0, 0, 200, 100), 96);
    text.Select(text.Font(-20, "Arial", 0, 700, 0, true, true));
    text.Record(0x0209, Fields().U32(Rgb(0, 0, 128)).bytes);
    text.Record(0x0201, Fields().U32(Rgb(255, 255, 0)).bytes);
    // TA_CENTER (6) with TA_BASELINE (24): the point given to TextOut is the middle of the
    // baseline, which is why it sits at x = 100, the middle of the 200-wide frame.
    text.Record(0x012E, {6 | 24});
    text.TextOut(QPoint(100, 30), "A&B<C");
    text.Record(0x0108, {2});  // SETTEXTCHAREXTRA
    // Character set 136, the Big5 one, and 450 as the last argument; the EXTTEXTOUT below writes
    // its bytes in this font.
    text.Select(text.Font(-24, QByteArray("\xB7\x73\xB2\xD3\xA9\xFA\xC5\xE9"), 136, 400, 450));
    // EXTTEXTOUT: y, x, length, ETO_OPAQUE | ETO_CLIPPED, the rectangle,
    // the Big5 text, the spacing.
    text.Record(0x0A32, Fields()
                            .Words({70, 10, 6, 6, 5, 50, 190, 95})
                            .Bytes(QByteArray("\xA4\xA4\xA4\xE5\xA6\x72", 6))
                            .Words({24, 0, 24, 0, 24, 0})
                            .bytes);
    // Character set 2 marks a symbol font for the four letters drawn below.
    text.Select(text.Font(-18, "Symbol", 2));
    text.Record(0x012E, {1});  // TA_UPDATECP
    text.Record(0x0214, {90, 10});
    // Under TA_UPDATECP the text starts at the current position set by the record before, not at
    // the point passed here, which is why that point is 0, 0.
    text.TextOut(QPoint(0, 0), "abgd");
    seeds.append({t, "text.wmf", text.File()});

    // The bitmaps seed: each depth, the stretch, copy and pattern operations, and the 1-bit
    // Bitmap16 form.
    WmfWriter bitmaps(QRect(0, 0, 100, 100), 96);
    int x = 0;
    // Seven 12-pixel squares at x = 0, 14, ..., 84, so the last ends at 96 inside the 100-wide
    // frame; each record opens with 0x00CC0020, the source-copy raster operation.
    for (const Dib &dib : EveryDepth()) {
        bitmaps.Record(0x0F43, Fields().U32(0x00CC0020).Words({0, 2, 2, 0, 0, 12, 12, 0, x}).Bytes(dib.Packed()).bytes);
        x += 14;
    }
    bitmaps.Record(0x0940, Fields().U32(0x00CC0020).Words({0, 0, 2, 2, 20, 0}).Bytes(kFourColours.Packed()).bytes);
    bitmaps.Record(0x0B41, Fields().U32(0x008800C6).Words({2, 2, 0, 0, 20, 20, 20, 20}).Bytes(kFourColours.Packed()).bytes);
    bitmaps.Record(0x0D33, Fields().Words({0, 2, 0, 0, 0, 2, 2, 45, 45}).Bytes(kFourColours.Packed()).bytes);
    // BITBLT with a Bitmap16 of 8 x 2 at 1 bit.
    bitmaps.Record(0x0922, Fields().U32(0x00CC0020).Words({0, 0, 2, 8, 60, 60}).Words({0, 8, 2, 2}).U8(1).U8(1).Words({0xF0, 0x0F}).bytes);
    // A green hatched brush, 3 as its hatch argument, for the pattern operations that follow.
    bitmaps.Select(bitmaps.Brush(2, Rgb(0, 128, 0), 3));
    bitmaps.Record(0x061D, Fields().U32(0x005A0049).Words({30, 30, 60, 60}).bytes);  // PATBLT PATINVERT
    // No bitmap follows the raster operation and the rectangle, as inverting the destination reads
    // nothing else.
    bitmaps.Record(0x0922, Fields().U32(0x00550009).Words({0, 0, 0, 10, 10, 80, 80}).bytes);  // DSTINVERT
    // The stretch mode applies to the stretched 1-bit copy right after it.
    bitmaps.Record(0x0107, {4});  // HALFTONE
    bitmaps.Record(0x0B23, Fields().U32(0x00CC0020).Words({2, 8, 0, 0, 20, 40, 0, 50}).Words({0, 8, 2, 2}).U8(1).U8(1).Words({0xAA, 0x55}).bytes);
    seeds.append({t, "bitmaps.wmf", bitmaps.File()});

    // The clipping seed: one region object filled, framed, inverted, painted, then used as the
    // clip.
    WmfWriter clipping(QRect(0, 0, 100, 100), 96);
    // The region is built in three runs of words and handed to Create as one array; the number
    // Create returns is what each region record below names.
    Fields region;
    region.Words({0, 6, 0, 0, 50, 2, 4, 10, 10, 90, 90});
    region.Words({4, 10, 50, 10, 40, 60, 90, 4});
    region.Words({2, 50, 90, 20, 80, 2});
    const int regionObject = clipping.Create(0x06FF, region.bytes);
    // One brush is named by handle in the fill and frame records, and later selected for
    // PAINTREGION.
    const int brush = clipping.Brush(0, Rgb(0, 100, 200));
    clipping.Record(0x0228, {regionObject, brush});              // FILLREGION
    clipping.Record(0x0429, {regionObject, brush, 3, 3});        // FRAMEREGION
    clipping.Record(0x012A, {regionObject});                     // INVERTREGION
    // PAINTREGION takes the selected brush rather than a handle in the record, hence the Select
    // first.
    clipping.Select(brush);
    clipping.Record(0x012B, {regionObject});                     // PAINTREGION
    clipping.Record(0x012C, {regionObject});                     // SELECTCLIPREGION
    clipping.Record(0x0220, {5, 5});                             // OFFSETCLIPRGN
    clipping.Record(0x0416, {95, 95, 5, 5});
    clipping.Record(0x0415, {60, 60, 40, 40});
    clipping.Select(clipping.Brush(0, Rgb(255, 0, 0)));
    // The whole-frame red rectangle comes after all the clip records, so what of it shows is the
    // clip they leave.
    clipping.Rectangle(QRect(0, 0, 100, 100));
    // Selecting the region object, besides clipping by record, reaches the player's handling of a
    // region passed through Select.
    clipping.Select(regionObject);
    clipping.Ellipse(QRect(0, 0, 100, 100));
    seeds.append({t, "clipping.wmf", clipping.File()});

    // The only writer here made with no arguments; the picture's extent comes from the window
    // record after the mode record.
    WmfWriter plain;
    plain.Record(0x0103, {8});
    plain.Window(QRect(0, 0, 120, 90));
    plain.Select(plain.Brush(0, Rgb(0, 128, 255)));
    plain.Ellipse(QRect(10, 10, 100, 70));
    // An ESCAPE record after the drawing, so one seed carries a record that draws nothing.
    plain.Record(0x0626, {15, 4, 0, 0});  // ESCAPE
    seeds.append({t, "plain.wmf", plain.File()});
    return seeds;
}

// ---- EMF --------------------------------------------------------------------------

void Brush(EmfWriter &emf, int slot, quint32 colour)
{
    emf.Brush(slot, 0, colour);
    emf.Select(quint32(slot));
}

QList<Seed> EmfSeeds()
{
    // Every seed of this list goes to the fuzz_picture_emf folder.
    const char *t = "fuzz_picture_emf";
    QList<Seed> seeds;

    EmfWriter mapping(QRect(0, 0, 100, 100), QSize(1200, 900), QSize(320, 240));
    Brush(mapping, 1, Rgb(0, 150, 0));
    // Eight passes, one for each value 1 to 8 of the record 17 argument, each bracketed by SAVEDC
    // and RESTOREDC so no pass inherits the extents and origins of the one before.
    for (int mode = 1; mode <= 8; ++mode) {
        mapping.Record(33);  // SAVEDC
        mapping.Record(17, {mode});
        mapping.Record(9, {100, 100});
        mapping.Record(11, {120, -120});
        // The record 10 argument steps by -5 and the record 12 argument by 10 per pass, so pass 8
        // gives -40 and 80 and the passes' squares do not land on one spot.
        mapping.Record(10, {-mode * 5, 0});
        mapping.Record(12, {mode * 10, 90});
        mapping.Record(31, {2, 3, 2, 3});  // SCALEVIEWPORTEXTEX
        mapping.Record(32, {1, 1, 1, 1});  // SCALEWINDOWEXTEX
        mapping.Rectangle(QRect(0, 0, 10, 10));
        mapping.Record(34, {-1});  // RESTOREDC
    }
    // A 2 x 2 matrix of 0.8, 0.5, -0.5 and 0.8 with the offset 50, 10.
    mapping.Record(35, Fields().F32(0.8f).F32(0.5f).F32(-0.5f).F32(0.8f).F32(50).F32(10).bytes);
    // A second matrix with a shear of 0.3 and the argument 2, set before the ellipse; the identity
    // with the argument 1 follows it and ends the seed.
    mapping.Record(36, Fields().F32(1).F32(0).F32(0.3f).F32(1).F32(0).F32(0).U32(2).bytes);
    mapping.Ellipse(QRect(0, 0, 40, 20));
    mapping.Record(36, Fields().F32(1).F32(0).F32(0).F32(1).F32(0).F32(0).U32(1).bytes);
    seeds.append({t, "mapping.emf", mapping.File()});

    // The objects seed: extended pens, a hatched brush, two bitmap brushes, a palette and stock
    // objects.
    EmfWriter objects(QRect(0, 0, 100, 100));
    // EXTCREATEPEN: geometric, square caps, bevel joins, a style of its own.
    objects.Record(95, Fields().Dwords({1, 0, 0, 0, 0}).U32(0x00010000 | 0x0100 | 0x1000 | 7).Dwords({4, 0}).U32(Rgb(0, 0, 200)).Dwords({0, 3, 6, 2, 1}).bytes);
    // Slot 1 is the first dword of the pen record just made, the number Select names.
    objects.Select(1);
    objects.Points16(87, {{5, 5}, {95, 5}, {95, 95}});
    objects.Record(95, Fields().Dwords({2, 0, 0, 0, 0}).U32(2).Dwords({1, 0}).U32(Rgb(200, 0, 0)).Dwords({0, 0}).bytes);
    objects.Select(2);
    objects.Points16(87, {{5, 20}, {95, 20}});
    // A hatched brush in slot 3 with 5 as its last argument, drawn after records 18 and 25 set the
    // background.
    objects.Brush(3, 2, Rgb(0, 0, 0), 5);
    objects.Select(3);
    objects.Record(18, {2});
    objects.Record(25, Fields().U32(Rgb(220, 220, 255)).bytes);
    objects.Rectangle(QRect(10, 30, 30, 30));
    const QByteArray info = kFourColours.Header();
    // The bitmap header starts at byte 32 of the record, the 8 bytes of type and size plus the six
    // dwords, and the rows follow at 32 plus the header's length; slot 4 is the first dword.
    objects.Record(94, Fields().Dwords({4, 0, 32, int(info.size()), 32 + int(info.size()), int(kFourColours.rows.size())}).Bytes(info).Bytes(kFourColours.rows).bytes);
    objects.Select(4);
    objects.Rectangle(QRect(50, 30, 30, 30));
    // An 8 x 8 bitmap at 1 bit whose eight rows each take 4 bytes, 32 in all.
    const Dib mono{8, 8, 1, 0, {0, 0xFFFFFF}, {}, QByteArray("\xAA\0\0\0\x55\0\0\0\xAA\0\0\0\x55\0\0\0\xAA\0\0\0\x55\0\0\0\xAA\0\0\0\x55\0\0\0", 32)};
    const QByteArray monoInfo = mono.Header();
    // The same layout for the 1-bit bitmap in slot 5: header at 32, rows right after it.
    objects.Record(93, Fields().Dwords({5, 0, 32, int(monoInfo.size()), 32 + int(monoInfo.size()), int(mono.rows.size())}).Bytes(monoInfo).Bytes(mono.rows).bytes);
    objects.Select(5);
    // The brush origin 3, 3 shifts the pattern within the square drawn next.
    objects.Record(13, {3, 3});  // SETBRUSHORGEX
    objects.Rectangle(QRect(10, 65, 30, 30));
    // The WMF palette sequence again, in slot 6: three entries made, the palette chosen, one entry
    // changed, grown to 8, then a record with no parameters.
    objects.Record(49, Fields().U32(6).U16(0x300).U16(3).U32(0x0000FF).U32(0x00FF00).U32(0xFF0000).bytes);
    objects.Record(48, {6});
    objects.Record(50, Fields().Dwords({6, 1, 1}).U32(0x808080).bytes);
    objects.Record(51, {6, 8});
    objects.Record(52);
    // Palette index 2 by the high byte 0x01, as in the WMF objects seed.
    objects.Brush(7, 0, 0x01000002);
    objects.Select(7);
    objects.Rectangle(QRect(50, 65, 30, 30));
    // The high bit marks stock objects; selecting three of them before the deletes means slots 4
    // and 7 are no longer selected when they go.
    objects.Select(0x80000000 | 4);
    objects.Select(0x80000000 | 7);
    objects.Select(0x80000000 | 15);
    objects.Delete(4);
    objects.Delete(7);
    seeds.append({t, "objects.emf", objects.File()});

    // The shapes seed: curves, the ...TO records, polygons, POLYDRAW and a pixel under a mix mode.
    EmfWriter shapes(QRect(0, 0, 100, 100));
    Brush(shapes, 1, Rgb(255, 180, 0));
    shapes.Pen(2, 0, 1, Rgb(0, 0, 0));
    shapes.Select(2);
    shapes.Record(44, {5, 5, 45, 45, 10, 10});              // ROUNDRECT
    shapes.Record(45, {50, 5, 95, 45, 95, 25, 50, 25});     // ARC
    shapes.Record(57, {2});                                 // SETARCDIRECTION clockwise
    shapes.Record(46, {5, 50, 45, 95, 45, 70, 5, 70});      // CHORD
    shapes.Record(47, {50, 50, 95, 95, 95, 70, 70, 50});    // PIE
    // Record 27 sets the position that ARCTO, ANGLEARC and the ...TO records after it draw from.
    shapes.Record(27, {50, 50});
    shapes.Record(55, {40, 40, 60, 60, 60, 50, 50, 40});    // ARCTO
    shapes.Record(41, Fields().Dwords({50, 50, 20}).F32(30).F32(120).bytes);  // ANGLEARC
    shapes.Points16(85, {{0, 100}, {30, 60}, {70, 60}, {100, 100}});           // POLYBEZIER16
    shapes.Points16(89, {{10, 90}, {20, 80}});                                 // POLYLINETO16
    // The leading 0, 0, -1, -1 are the bounds, given empty here as in the records below that carry
    // them; then the count 3 and three points.
    shapes.Record(3, Fields().Dwords({0, 0, -1, -1, 3, 60, 60, 90, 60, 75, 90}).bytes);  // POLYGON
    // Two polylines of 2 points each: the count of lines, the total of 4 points, the counts 2 and
    // 2, then the four points.
    shapes.Record(7, Fields().Dwords({0, 0, -1, -1, 2, 4, 2, 2, 0, 0, 10, 10, 0, 10, 10, 0}).bytes);  // POLYPOLYLINE
    // Four points, then one type byte each; the 3 of the last adds the close-figure flag to a
    // line.
    shapes.Record(56, Fields().Dwords({0, 0, -1, -1, 4, 10, 10, 30, 10, 30, 30, 10, 30}).U8(6).U8(2).U8(2).U8(3).bytes);  // POLYDRAW
    shapes.Record(15, Fields().Dwords({1, 1}).U32(Rgb(0, 0, 255)).bytes);
    shapes.Record(58, {4});  // SETMITERLIMIT
    shapes.Record(20, {10});  // R2_NOTXORPEN
    // Drawn last under R2_NOTXORPEN, so it mixes with the shapes beneath it.
    shapes.Ellipse(QRect(20, 20, 60, 60));
    seeds.append({t, "shapes.emf", shapes.File()});

    // The paths seed: paths stroked, filled, flattened, widened, abandoned and used as a clip.
    EmfWriter paths(QRect(0, 0, 100, 100));
    Brush(paths, 1, Rgb(100, 0, 150));
    paths.Pen(2, 0, 3, Rgb(0, 200, 0));
    paths.Select(2);
    // 59 opens a path and 60 closes it, as each pair below shows; the record after a 60 uses the
    // path just closed.
    paths.Record(59);
    paths.Record(27, {10, 10});
    paths.Record(54, {90, 10});
    paths.Points16(88, {{90, 50}, {50, 90}, {10, 90}});  // POLYBEZIERTO16
    // Record 61 closes the figure of the line and curve before the ellipse starts a new one inside
    // the same path.
    paths.Record(61);
    paths.Ellipse(QRect(30, 30, 40, 40));
    paths.Record(60);
    // The path is stroked with the green pen and filled with the purple brush.
    paths.Record(63, {0, 0, -1, -1});  // STROKEANDFILLPATH
    paths.Record(59);
    paths.Rectangle(QRect(20, 20, 60, 60));
    paths.Record(60);
    // Flattening then widening turns the rectangle path into the outline of its pen stroke before
    // record 62 fills it.
    paths.Record(65);  // FLATTENPATH
    paths.Record(66);  // WIDENPATH
    paths.Record(62, {0, 0, -1, -1});
    paths.Record(59);
    paths.Record(27, {0, 50});
    paths.Record(54, {100, 50});
    paths.Record(60);
    paths.Record(64, {0, 0, -1, -1});  // STROKEPATH
    paths.Record(59);
    paths.Rectangle(QRect(0, 0, 10, 10));
    // Aborting drops the small rectangle's path, so nothing of it is drawn.
    paths.Record(68);  // ABORTPATH
    paths.Record(59);
    paths.Ellipse(QRect(10, 10, 80, 80));
    paths.Record(60);
    // The ellipse path becomes the clip, so the red rectangle over the whole frame shows only
    // inside the circle.
    paths.Record(67, {1});  // SELECTCLIPPATH RGN_AND
    Brush(paths, 3, Rgb(255, 0, 0));
    paths.Rectangle(QRect(0, 0, 100, 100));
    seeds.append({t, "paths.emf", paths.File()});

    // The text seed, 200 x 120: Unicode text, a Big5 font, several text records and a symbol font.
    EmfWriter text(QRect(0, 0, 200, 120));
    text.Font(1, -20, QStringLiteral("Arial"), 0, 700, 0, true, true);
    text.Select(1);
    text.Record(24, Fields().U32(Rgb(0, 0, 150)).bytes);
    text.Record(25, Fields().U32(Rgb(255, 255, 180)).bytes);
    // TA_CENTER and TA_BASELINE again, so the text centres on x = 100.
    text.Record(22, {6 | 24});
    text.TextOutW(QPoint(100, 20), QStringLiteral("A&B<中文"), 0);
    text.Font(2, 24, QStringLiteral("新細明體"), 136, 400, 900);
    text.Select(2);
    // Alignment goes back to 0 before the records that give their own positions.
    text.Record(22, {0});
    // EXTTEXTOUTA in Big5, opaque and clipped, with its spacing.
    text.Record(83, Fields()
                        .Dwords({0, 0, -1, -1, 1})
                        .F32(1)
                        .F32(1)
                        .Dwords({10, 100, 6, 76, 6, 5, 40, 100, 110, 84})
                        .Bytes(QByteArray("\xA4\xA4\xA4\xE5\xA6\x72\0\0", 8))
                        .Dwords({24, 0, 24, 0, 24, 0})
                        .bytes);
    // POLYTEXTOUTW with two strings in the advanced mode.
    text.Record(97, Fields()
                        .Dwords({0, 0, -1, -1, 2})
                        .F32(1)
                        .F32(1)
                        .Dwords({2, 120, 60, 2, 120, 0, 0, 0, 0, 0, 0, 150, 60, 2, 124, 0, 0, 0, 0, 0, 0})
                        .Utf16(QStringLiteral("xyzw"))
                        .bytes);
    // SMALLTEXTOUT: no rectangle, 8-bit characters.
    text.Record(108, Fields().Dwords({150, 90, 3, 0x0300, 1}).F32(1).F32(1).Bytes("abc").Pad(4).bytes);
    text.Font(3, -16, QStringLiteral("Symbol"), 2);
    text.Select(3);
    // TA_UPDATECP, so the text starts at the position record 27 sets next, not at the 0, 0 given
    // to TextOutW.
    text.Record(22, {1});
    text.Record(27, {150, 110});
    text.TextOutW(QPoint(0, 0), QString(QChar(0xF061)) + QChar(0xF062), 0x2000);
    seeds.append({t, "text.emf", text.File()});

    // The bitmaps seed: each depth stretched, then copies, blends, gradients and the parallelogram
    // and mask forms.
    EmfWriter bitmaps(QRect(0, 0, 100, 100));
    int x = 0;
    for (const Dib &dib : EveryDepth()) {
        // The 2 x 2 source stretched to 12 x 12, stepping 14 across as in the WMF seed.
        bitmaps.Record(81, EmfStretchDibits(dib, QRect(x, 0, 12, 12), QRect(0, 0, 2, 2)));
        x += 14;
    }
    Brush(bitmaps, 1, Rgb(0, 0, 255));
    // No bitmap: 0x00F00021 copies the pattern, filling 20 x 20 with the blue brush selected just
    // before.
    bitmaps.Record(76, EmfBitBlt(QRect(0, 20, 20, 20), 0x00F00021, {}, nullptr));
    // A 2 x 2 destination for a 2 x 2 source: a copy with no stretch.
    bitmaps.Record(76, EmfBitBlt(QRect(20, 20, 2, 2), 0x00CC0020, {}, &kFourColours));
    bitmaps.Record(77, EmfBitBlt(QRect(40, 20, 20, 20), 0x00660046, {}, &kFourColours, QSize(2, 2)));
    bitmaps.Record(77, EmfBitBlt(QRect(60, 20, 20, 20), 0x00B8074A, {}, &kFourColours, QSize(2, 2)));
    // The four bytes at 32 of the body, where the raster operation 0 was placed, become the blend
    // values: operation 0, flags 0, constant alpha 200 and 1 for the source's own alpha, which
    // this 32-bit bitmap carries.
    QByteArray blend = EmfBitBlt(QRect(80, 20, 20, 20), 0, {}, &EveryDepth()[5], QSize(2, 2));
    blend.replace(32, 4, Fields().U8(0).U8(0).U8(200).U8(1).bytes);
    bitmaps.Record(114, blend);
    // White, passed where the raster operation goes, is the colour left out of the copy.
    bitmaps.Record(116, EmfBitBlt(QRect(0, 45, 20, 20), Rgb(255, 255, 255), {}, &kFourColours, QSize(2, 2)));
    // The header sits at 76 in SETDIBITSTODEVICE, the 8-byte head plus seventeen dwords, and at
    // 140 in PLGBLT, the head plus fourteen dwords, six floats and thirteen dwords; the rows
    // follow it in both.
    const QByteArray dibInfo = kFourColours.Header();
    // SETDIBITSTODEVICE.
    bitmaps.Record(80, Fields()
                           .Dwords({0, 0, -1, -1, 25, 45, 0, 0, 2, 2, 76, int(dibInfo.size()), 76 + int(dibInfo.size()),
                                    int(kFourColours.rows.size()), 0, 0, 2})
                           .Bytes(dibInfo)
                           .Bytes(kFourColours.rows)
                           .bytes);
    // PLGBLT onto a parallelogram, MASKBLT without a mask.
    bitmaps.Record(79, Fields()
                           .Dwords({0, 0, -1, -1, 40, 45, 60, 50, 35, 65, 0, 0, 2, 2})
                           .F32(1).F32(0).F32(0).F32(1).F32(0).F32(0)
                           .Dwords({0, 0, 140, int(dibInfo.size()), 140 + int(dibInfo.size()), int(kFourColours.rows.size()), 0, 0, 0, 0, 0, 0, 0})
                           .Bytes(dibInfo)
                           .Bytes(kFourColours.rows)
                           .bytes);
    QByteArray mask = EmfBitBlt(QRect(70, 45, 20, 20), 0xAACC0020, {}, &kFourColours);
    // Seven zero dwords go in at byte 92, so the four dwords at 76 are rewritten to put the header
    // at 128, the 8-byte head plus 92 plus the 28 inserted bytes, with the rows after it.
    mask.insert(92, Fields().Dwords({0, 0, 0, 0, 0, 0, 0}).bytes);
    mask.replace(76, 16, Fields().Dwords({128, int(dibInfo.size()), 128 + int(dibInfo.size()), int(kFourColours.rows.size())}).bytes);
    bitmaps.Record(78, mask);
    // GRADIENTFILL: a rectangle across, a triangle.
    Fields gradient;
    // Bounds, 3 vertices, 1 mesh and mode 0 for the first record.
    gradient.Dwords({0, 0, -1, -1, 3, 1, 0});
    // Each vertex is a point and four 16-bit parts, red, green, blue and alpha; the three corners
    // are red, blue and green.
    gradient.Dwords({0, 70}).U16(0xFF00).U16(0).U16(0).U16(0);
    gradient.Dwords({50, 100}).U16(0).U16(0).U16(0xFF00).U16(0);
    gradient.Dwords({100, 70}).U16(0).U16(0xFF00).U16(0).U16(0);
    // The one mesh joins vertices 0 and 1 as a rectangle.
    gradient.Dwords({0, 1});
    bitmaps.Record(118, gradient.bytes);
    // Byte 24 is the mode, now 2; the 8-byte rectangle mesh is chopped and a triangle of all three
    // vertices takes its place, so the mesh count 1 still holds.
    gradient.bytes.replace(24, 4, Fields().U32(2).bytes);
    gradient.bytes.chop(8);
    gradient.Dwords({0, 1, 2});
    bitmaps.Record(118, gradient.bytes);
    seeds.append({t, "bitmaps.emf", bitmaps.File()});

    EmfWriter clipping(QRect(0, 0, 100, 100));
    // Two 40-wide bands with a 20-pixel gap between them, x 40 to 60.
    const QByteArray twoRects = EmfRegion({QRect(0, 0, 40, 100), QRect(60, 0, 40, 100)});
    // Region modes 1 to 5, each pass bracketed by SAVEDC and RESTOREDC so each starts from the
    // same clip; pass n fills with red n * 40, from 40 to 200.
    for (int mode = 1; mode <= 5; ++mode) {
        clipping.Record(33);
        clipping.Record(30, {5, 5, 95, 95});
        // The region's length, the pass's mode, then the region bytes.
        clipping.Record(75, Fields().U32(quint32(twoRects.size())).U32(quint32(mode)).Bytes(twoRects).bytes);
        clipping.Record(29, {45, 45, 55, 55});
        clipping.Record(26, {mode, mode});
        Brush(clipping, 1, Rgb(mode * 40, 0, 0));
        clipping.Rectangle(QRect(0, 0, 100, 100));
        clipping.Record(34, {-1});
    }
    // A record of size 0 with mode 5 and no region bytes.
    clipping.Record(75, {0, 5});
    clipping.Record(28);  // SETMETARGN
    Brush(clipping, 2, Rgb(0, 0, 255));
    // The brush in slot 2 by number, then the region's length and the region.
    clipping.Record(71, Fields().Dwords({0, 0, -1, -1, int(twoRects.size()), 2}).Bytes(twoRects).bytes);        // FILLRGN
    clipping.Record(72, Fields().Dwords({0, 0, -1, -1, int(twoRects.size()), 2, 2, 2}).Bytes(twoRects).bytes);  // FRAMERGN
    clipping.Record(73, Fields().Dwords({0, 0, -1, -1, int(twoRects.size())}).Bytes(twoRects).bytes);           // INVERTRGN
    clipping.Record(74, Fields().Dwords({0, 0, -1, -1, int(twoRects.size())}).Bytes(twoRects).bytes);           // PAINTRGN
    seeds.append({t, "clipping.emf", clipping.File()});

    // EMF+ records in comments, the picture drawn by the GDI records beside them.
    EmfWriter dual(QRect(0, 0, 100, 100));
    // Wraps EMF+ records in a comment body: a data size counting the 4-byte identifier and the
    // records, then the identifier, then the records.
    auto emfPlus = [](const QByteArray &records) {
        return Fields().U32(quint32(4 + records.size())).U32(0x2B464D45).Bytes(records).bytes;
    };
    // Its size 28 is the 12 bytes of type, flags, size and data size plus 16 bytes of data, the
    // four dwords after.
    dual.Record(70, emfPlus(Fields().U16(0x4001).U16(1).U32(28).U32(16).U32(0xDBC01002).U32(1).U32(96).U32(96).bytes));
    dual.Record(70, emfPlus(Fields().U16(0x400A).U16(0x8000).U32(32).U32(20).U32(0xFF00FF00).U32(1).F32(0).F32(0).F32(100).F32(100).bytes));
    // GETDC hands the drawing over to the GDI records that follow, the green rectangle.
    dual.Record(70, emfPlus(Fields().U16(0x4004).U16(0).U32(12).U32(0).bytes));  // GETDC
    Brush(dual, 1, Rgb(0, 200, 0));
    dual.Rectangle(QRect(0, 0, 100, 100));
    // A comment with another identifier; its data size 8 covers that identifier and one dword.
    dual.Record(70, Fields().U32(8).U32(0x43494447).U32(2).bytes);  // a public comment
    dual.Record(70, emfPlus(Fields().U16(0x4002).U16(0).U32(12).U32(0).bytes));
    seeds.append({t, "emfplus_dual.emf", dual.File()});
    return seeds;
}

// Joins the seeds directory compiled into the test by QICAIXIA_FUZZ_SEEDS with the target's folder
// and the file name.
QString SeedPath(const Seed &seed)
{
    return QStringLiteral(QICAIXIA_FUZZ_SEEDS "/%1/%2").arg(QLatin1String(seed.target), QLatin1String(seed.name));
}

QList<Seed> AllSeeds()
{
    // WMF seeds first, then EMF; both tests walk this list in this order.
    return WmfSeeds() + EmfSeeds();
}

TEST(MetafileSeeds, EachIsAPictureWithinTheFuzzTargetsLimits)
{
    for (const Seed &seed : AllSeeds()) {
        SCOPED_TRACE(seed.name);
        EXPECT_LE(seed.bytes.size(), kFuzzMaxLength);
        // Played as the fuzz targets do at their pixel limit; a refusal prints its reason.
        const TPictureResult result = PlayMetafile(seed.bytes, kFuzzPixelLimit);
        EXPECT_TRUE(result.Ok()) << result.Reason().toStdString();
    }
}

TEST(MetafileSeeds, TheCommittedSeedsAreTheOnesMadeHere)
{
    // Only the value 1 writes; an unset or other value compares.
    const bool write = qEnvironmentVariableIntValue("QICAIXIA_WRITE_SEEDS") == 1;
    for (const Seed &seed : AllSeeds()) {
        SCOPED_TRACE(seed.name);
        QFile file(SeedPath(seed));
        if (write) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(seed.bytes);
            // A seed just written is not read back in the same run.
            continue;
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "QICAIXIA_WRITE_SEEDS=1 writes the seeds";
        // A change to a writer or to the records above changes these bytes, so this fails until
        // the seeds are written again.
        EXPECT_EQ(file.readAll(), seed.bytes);
    }
}

} // namespace
