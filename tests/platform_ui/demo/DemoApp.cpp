// The demo program of the driver tests: a main form with a borderless page
// embedded in its work panel, each standard control, a timer, a hint and a
// message box.
#include "platform/ui/Buttons.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Timers.h"

namespace {

// A borderless form that builds all its controls in the constructor; TDemoForm later parents it
// into Panel_Work, so it shows as the content of that panel rather than as a window of its own.
class TDemoPage : public TForm {
 public:
  explicit TDemoPage(TComponent* owner) : TForm(owner) {
    SetBorderStyle(bsNone);
    SetColor(clWhite);
    SetCaption("Page");
    Label_Name = Make<TLabel>(10, 14, 60, 17);
    Label_Name->SetCaption("&Name:");
    Edit_Name = Make<TEdit>(70, 10, 150, 21);
    Edit_Name->SetName("Edit_Name");
    // The label's &N accelerator moves the focus to Edit_Name, not to the label.
    Label_Name->SetFocusControl(Edit_Name);
    Btn_Greet = Make<TButton>(230, 8, 90, 25);
    Btn_Greet->SetCaption("&Greet");
    Btn_Greet->SetHint("Says hello to the name");
    Btn_Greet->SetShowHint(true);
    CB_Polite = Make<TCheckBox>(10, 44, 120, 17);
    CB_Polite->SetCaption("&Polite");
    List_Colours = Make<TListBox>(10, 70, 100, 80);
    for (const char* c : {"Red", "Green", "Blue"}) List_Colours->Items()->Add(c);
    // Index 1 selects "Green", the second of the three items just added.
    List_Colours->SetItemIndex(1);
    Memo_Notes = Make<TMemo>(120, 70, 200, 80);
    Memo_Notes->Lines()->Add("First line");
    Memo_Notes->Lines()->Add("Second line");
    Image_Logo = Make<TImage>(330, 70, 40, 40);
    // The bitmap is sized to the image's 40 by 40 bounds and then filled red over the whole of it.
    TBitmap* logo = Image_Logo->Picture()->Bitmap();
    logo->SetSize(40, 40);
    logo->Canvas()->Brush()->SetColor(clRed);
    logo->Canvas()->FillRect(TRect(0, 0, 40, 40));
    Panel_Status = Make<TPanel>(10, 160, 360, 30);
    Panel_Status->SetCaption("Status");
    Panel_Status->SetColor(clNavy);
    Panel_Status->Font()->SetColor(clWhite);
    // Bound after every control exists, because the handler reads CB_Polite and Edit_Name.
    Btn_Greet->OnClick = [this](TObject*) { Btn_GreetClick(); };
  }

  TLabel* Label_Name;
  TEdit* Edit_Name;
  TButton* Btn_Greet;
  TCheckBox* CB_Polite;
  TListBox* List_Colours;
  TMemo* Memo_Notes;
  TImage* Image_Logo;
  TPanel* Panel_Status;

 private:
  // Each control is owned by the page, so it is freed with it, and parented to it, so it is drawn
  // inside it.
  template <typename T>
  T* Make(int left, int top, int width, int height) {
    T* control = new T(this);
    control->SetParent(this);
    control->SetBounds(left, top, width, height);
    return control;
  }

  void Btn_GreetClick() {
    // With the box checked and "Ann" typed in the edit, the greeting is "Good day, Ann";
    // unchecked, it is "Hello, Ann".
    String greeting = (CB_Polite->Checked() ? "Good day, " : "Hello, ") + Edit_Name->Text();
    Application->MessageBox(greeting, "Greeting", MB_OK | MB_ICONINFORMATION);
    GetParentForm(this)->SetCaption("QE Demo - answered");
  }
};

class TDemoForm : public TForm {
 public:
  explicit TDemoForm(TComponent* owner) : TForm(owner) {
    SetCaption("QE Demo");
    SetBorderStyle(bsDialog);
    SetBounds(20, 20, 500, 300);
    // The client size set here replaces the one that follows from SetBounds; Label_Ticks at top
    // 235 and Panel_Work, 230 high, both fit within the 260 client rows.
    SetClientSize(480, 260);
    Label_Ticks = new TLabel(this);
    Label_Ticks->SetParent(this);
    Label_Ticks->SetBounds(10, 235, 200, 17);
    Label_Ticks->SetCaption("Ticks: 0");
    Panel_Work = new TPanel(this);
    Panel_Work->SetParent(this);
    Panel_Work->SetBounds(60, 0, 420, 230);
    Panel_Work->SetBevelOuter(bvNone);
    Panel_Work->SetCaption("");
    Timer = new TTimer(this);
    Timer->SetInterval(100);
    // Each tick adds one to ticks_ and shows the new count, for example "Ticks: 3" after three
    // ticks.
    Timer->SetOnTimer([this](TObject*) { Label_Ticks->SetCaption("Ticks: " + IntToStr(++ticks_)); });
    OnShow = [this](TObject*) { ShowPage(); };
  }

 private:
  void ShowPage() {
    // The page is owned by Application, not by this form, but parented to Panel_Work.
    Page = new TDemoPage(Application);
    Page->SetParent(Panel_Work);
    // alClient makes the page fill Panel_Work's 420 by 230 area.
    Page->SetAlign(alClient);
    Page->Show();
    // The focus is set only after Show, once the page is visible.
    Page->Edit_Name->SetFocus();
  }

  TLabel* Label_Ticks;
  TPanel* Panel_Work;
  TTimer* Timer;
  TDemoPage* Page = nullptr;
  int ticks_ = 0;
};

TDemoForm* Form_Demo;

}  // namespace

// With "--busy MS" the program works that long before it takes input, as
// one with a blocking splash sequence does.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  // For "--busy 1500", the text after the 7 characters of "--busy " is "1500", so the program
  // sleeps 1500 ms before Initialize.
  const std::string_view line = commandLine, busy = "--busy ";
  if (line.starts_with(busy)) Sleep(DWORD(StrToInt(line.substr(busy.size()))));
  Application->Initialize();
  Application->SetTitle("QE Demo Application");
  Application->SetShowHint(true);
  // Creates TDemoForm and stores it in Form_Demo.
  Application->CreateForm(Form_Demo);
  Application->Run();
  return 0;
}
