/*
 * Holds the built-in cover and ribbon colour catalogues as pipe-separated texts and turns them
 * into shared AlbumColour lists. Each text is parsed by albumcolour::albumColourFromSpec with the
 * material its table is given. The cover list is the Cloud Leatherette table followed by the Linen
 * Fabric one, and the ribbon list is the Cotton table alone. Both lists are built once, on first
 * use, and then returned by reference, so the ids generated while parsing stay fixed for the run.
 */
#include "AlbumColour.h"

#include <array>

namespace {

// Entries read hex|name|code|texture; the array's declared size must equal the number of texts,
// since it fixes how many colours appendColours makes.
constexpr std::array<const char *, 40> kCloudLeatherette {
    "#F2F1EE|White|FN100|cloud_40.jpg",
    "#D9DAD8|Light Grey|FN997|cloud_01.jpg",
    "#F2C9CC|Pink|FN414|cloud_03.jpg",
    "#EAD3CC|Powder Pink|FN996|cloud_04.jpg",
    "#D8C7A8|Light Hazel|FN476|cloud_05.jpg",
    "#C7A982|Hazel|FN4916|cloud_06.jpg",
    "#D2D4D5|Ice Grey|FN412|cloud_31.jpg",
    "#C9C3B8|Warm Grey|FN808|cloud_30.jpg",
    "#B8A9A6|Pink Powder Grey|FN919|cloud_36.jpg",
    "#BFB6A2|Sand|FN998|cloud_33.jpg",
    "#9C9088|Light Moka|FN442|cloud_10.jpg",
    "#6F5F52|Moka|FN368|cloud_11.jpg",
    "#8E9286|Green Grey|FN286|cloud_34.jpg",
    "#837A6E|Brown Grey|FN419|cloud_32.jpg",
    "#6E6E6A|Smoke Grey|FN482|cloud_12.jpg",
    "#6B4A38|Chocolate|FN4655|cloud_07.jpg",
    "#5E4634|Brown|FN308|cloud_28.jpg",
    "#4A382C|Dark Brown|FN4654|cloud_29.jpg",
    "#EFD23A|Yellow Citron|FN001|cloud_14.jpg",
    "#F3B937|Sunny Yellow|FN280|cloud_19.jpg",
    "#F0A24A|Light Orange|FN276|cloud_35.jpg",
    "#E8662F|Orange|FN475|cloud_21.jpg",
    "#E0332A|Red Parrot|FN479|cloud_08.jpg",
    "#DD5A52|Red Coral|FN920|cloud_09.jpg",
    "#C8D26A|Light Lime|FN918|cloud_25.jpg",
    "#9DB089|Sage Green|FN279|cloud_18.jpg",
    "#C7A6D0|Lilac|FN141|cloud_38.jpg",
    "#B0A6D8|Light Violet|FN994|cloud_24.jpg",
    "#7A4F9E|Purple|FN4864|cloud_27.jpg",
    "#C8438C|Fuchsia|FN004|cloud_39.jpg",
    "#AEC9E6|Powder Blue|FN966|cloud_02.jpg",
    "#5FA89C|Bluish-Green|FN144|cloud_17.jpg",
    "#9AB84E|Lime|FN704|cloud_22.jpg",
    "#4E8A96|Greenish Blue|FN143|cloud_16.jpg",
    "#4FB39A|Water Green|FN005|cloud_26.jpg",
    "#3E9A5E|Green|FN142|cloud_37.jpg",
    "#3E92C9|Deep Sky Blue|FN003|cloud_15.jpg",
    "#2E5FA8|Blue|FN915|cloud_23.jpg",
    "#1E5A6E|Peacock Blue|FN417|cloud_20.jpg",
    "#1C1C1C|Black|FN02|cloud_13.jpg",
};

// Each entry ends after an empty code and has no texture part, so these colours get an empty code
// and texture: displayName shows the bare name and textureURL gives none.
constexpr std::array<const char *, 14> kLinenFabric {
    "#E7E0CF|Natural|",
    "#EEE8DA|Ivory|",
    "#D9CAB1|Beige|",
    "#CEC0A7|Sand|",
    "#B8AE9B|Linen Taupe|",
    "#D7D5CD|Pale Grey|",
    "#9BA1A1|Slate|",
    "#A7855F|Tan|",
    "#5F4C3F|Walnut|",
    "#B6463F|Red|",
    "#4B6EA1|Blue|",
    "#2F6C4F|Forest|",
    "#6F2D3F|Burgundy|",
    "#2F2D2C|Charcoal|",
};

// All fifteen ribbons carry a supplier code and a texture file name.
constexpr std::array<const char *, 15> kCottonRibbons {
    "#F2F0EC|White|TC01|cotone_01.jpg",
    "#EDE3CB|Cream|TC02|cotone_02.jpg",
    "#D8C7A6|Sand|TC03|cotone_03.jpg",
    "#B8A9A6|Pink Powder Grey|TC04|cotone_04.jpg",
    "#9C9088|Light Moka|TC05|cotone_05.jpg",
    "#6F5F52|Moka|TC06|cotone_06.jpg",
    "#C13A33|Red|TC07|cotone_07.jpg",
    "#B9A6CE|Lilac|TC08|cotone_08.jpg",
    "#E59BB4|Pink|TC09|cotone_09.jpg",
    "#9DB089|Sage Green|TC10|cotone_10.jpg",
    "#4E9A92|Blue Green|TC11|cotone_11.jpg",
    "#5A7396|Denim|TC12|cotone_12.jpg",
    "#2E5FA8|Blue|TC13|cotone_13.jpg",
    "#3E4044|Anthracite Grey|TC14|cotone_14.jpg",
    "#1C1C1C|Black|TC15|cotone_15.jpg",
};

// Templated on N so one helper serves each fixed-size table; entries are parsed and appended in
// array order, so the list keeps the table's order.
template <std::size_t N>
void appendColours(std::vector<AlbumColour> &out, const std::array<const char *, N> &entries, const QString &material)
{
    for (const char *entry : entries)
        out.push_back(albumcolour::albumColourFromSpec(QString::fromUtf8(entry), material));
}

} // namespace

namespace albumcolour {

const std::vector<AlbumColour> &defaultAlbumColours()
{
    // A function-local static: built once, on first use, safely from any thread.
    static const std::vector<AlbumColour> colours = [] {
        std::vector<AlbumColour> v;
        // Leatherettes come first, then linen: the 40 leatherettes take indices 0 to 39 and the
        // linen colours 40 to 53.
        appendColours(v, kCloudLeatherette, QStringLiteral("Cloud Leatherette"));
        appendColours(v, kLinenFabric, QStringLiteral("Linen Fabric"));
        return v;
    }();
    return colours;
}

const std::vector<AlbumColour> &defaultRibbonColours()
{
    // Built once like the cover list, from the ribbon table alone with material "Cotton".
    static const std::vector<AlbumColour> colours = [] {
        std::vector<AlbumColour> v;
        appendColours(v, kCottonRibbons, QStringLiteral("Cotton"));
        return v;
    }();
    return colours;
}

} // namespace albumcolour
