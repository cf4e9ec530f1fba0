// An image as the model keeps it: the name of its graphic class and the
// graphic's own bytes (a JPEG, BMP or PNG file, or what a stored picture of
// another class held). Nothing is decoded here.
#pragma once

#include "core/Persistent.h"

#include <string>
#include <string_view>

namespace orv {

class TPicture : public TPersistent {
public:
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();

    bool Empty() const { return FGraphicClass.empty(); }
    const std::string& GraphicClass() const { return FGraphicClass; }
    const std::string& Bytes() const { return FBytes; }
    // Fails for a graphic class that no picture kind answers to.
    void SetGraphic(std::string graphicClass, std::string bytes);
    void Clear();
    void Assign(const TPicture& source) { *this = source; }

    // The picture's stored form: the class name as a length byte and its
    // characters (a single 0 byte for an empty picture), then the graphic's
    // data: JPEG and BMP with a 32-bit little-endian length first, other
    // kinds as their file bytes.
    std::string SaveData() const;
    // Reads the stored form. A class that no picture kind answers to
    // (metafiles, icons, GIF) is kept with its bytes, and data cut short
    // keep what there is, so that drawing can say why the picture does not
    // show and saving writes it back; only a stored form without
    // a class name leaves the picture empty.
    void LoadData(std::string_view data);

private:
    std::string FGraphicClass;
    std::string FBytes;
};

bool IsPictureClass(std::string_view graphicClass);

} // namespace orv
