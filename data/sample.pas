unit Sample;

{ Delphi の色分けの見本。
  波括弧の注釈は何行にも続きます }

interface

uses SysUtils;

type
  TSample = class(TObject)
  private
    FCount: Integer;   // 行末までの注釈
  public
    function Twice(Value: Integer): Integer;
  end;

implementation

{$R *.res}

(* もう一つの注釈の形 *)
function TSample.Twice(Value: Integer): Integer;
const
  Greeting = '日本語の文字列と ''引用符'''#13#10;
  Mask = $FF;
begin
  Result := Value * 2 + Round(1.5E3) and Mask;
  for FCount := 1 to 10 do
    Inc(Result);
  ShowMessage(Greeting + 'ｶﾀｶﾅ');
end;

procedure Swap(var A, B: Word); assembler;
asm
  MOV AX, A
  XCHG AX, B  { アセンブラの中の注釈 }
end;

end.
