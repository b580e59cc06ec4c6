// The published properties of the framework's controls, fonts and
// pictures: one table per class, read by the form-stream reader and writer
// and by whatever sets a property by its name.
//
// A control stores its font only while it does not follow its parent's
// (ParentFont), and its colour only while it does not follow its parent's
// (ParentColor). A font stores every attribute but its pitch and
// orientation left at their defaults; a picture stores its graphic as
// "Data": the graphic's class name, then the graphic's own file.
#pragma once

#include "platform/ClassRegistry.h"
#include "platform/ui/Controls.h"

TClass TFontClass();
TClass TBitmapClass();
TClass TPictureClass();
TClass TSizeConstraintsClass();
TClass TControlClass();
TClass TWinControlClass();
TClass TCustomControlClass();
TClass TGraphicControlClass();
TClass TCustomEditClass();
TClass TEditClass();
TClass TCustomMaskEditClass();
TClass TCustomMemoClass();
TClass TMemoClass();
TClass TButtonControlClass();
TClass TButtonClass();
TClass TCheckBoxClass();
TClass TRadioButtonClass();
TClass TListBoxClass();
TClass TCustomPanelClass();
TClass TPanelClass();
TClass TCustomLabelClass();
TClass TLabelClass();
TClass TImageClass();
TClass TCustomFormClass();
TClass TFormClass();
TClass TPopupMenuClass();

// A graphic held as a sub-object (a bitmap, a picture's image) stores its
// file as "Data".
void DefineGraphicData(TGraphic& graphic, TFiler& filer);

// Registers every class above (again: nothing happens) with the lists of
// strings the controls hold.
void RegisterControlClasses();

// The identifier names the tables of controls share.
extern const std::vector<String> kAlignmentNames;
extern const std::vector<String> kBorderStyleNames;
extern const std::vector<String> kFontStyleNames;

// Reads a form stream into root: every control read is placed on the
// windowed control it is nested in, as a form resource holds them.
void ReadComponentTree(TStream& stream, TComponent& root);
