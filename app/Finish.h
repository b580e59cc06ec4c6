// The end page: pictures and the closing words, and after a
// reinstallation where the user's earlier data was kept.
#pragma once

#include "app/PageForm.h"
#include "framed/FmLabel.h"
#include "framed/FmPanel.h"
#include "platform/ui/Image.h"

class TForm_Finish : public TPageForm {
 public:
  explicit TForm_Finish(TComponent* owner);
  const char* ClassName() const override { return "TForm_Finish"; }

  TImage* Image1;
  TImage* Image2;
  TFmLabel* FmLabel1;
  TFmLabel* FmLabel2;
  TFmGroupBox* FmGroupBox1;
  TImage* Image3;
  // Shown only after a reinstallation: where the user's earlier data was
  // kept.
  TFmLabel* Label_BackUp;

  // Names the copy of the user's data kept; an empty name hides the line.
  void TellBackUp(const String& backUp);
};

extern TForm_Finish* Form_Finish;
